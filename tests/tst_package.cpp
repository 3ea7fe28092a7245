#include <QtTest>

#include "childprocess.h"

// The Debian package as `make package` builds it: what it puts on the
// machine, and the libraries it asks the package system for.
class TestPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        QVERIFY(unpacked.isValid());
        // cpack builds what the package holds (the program, its manuals,
        // manual page and change log) before it stages them; its own work
        // stays in the temporary folder.
        const ToolRun pack = RunTool("cpack", {"-G", "DEB", "--config", LUMORA_BINARY_DIR "/CPackConfig.cmake",
                                               "-B", folder.path()},
                                     QProcessEnvironment::systemEnvironment(), 4 * SystemWaitMilliseconds);
        QVERIFY2(pack.succeeded, qPrintable(pack.failure));

        const ToolRun architecture = RunTool("dpkg", {"--print-architecture"});
        QVERIFY2(architecture.succeeded, qPrintable(architecture.failure));
        const QString name = QStringLiteral("lumora_" LUMORA_VERSION "_") + architecture.output.trimmed() + ".deb";
        QCOMPARE(QDir(folder.path()).entryList({"*.deb"}, QDir::Files), QStringList(name));
        package = folder.filePath(name);

        const ToolRun extract = RunTool("dpkg-deb", {"--extract", package, unpacked.path()});
        QVERIFY2(extract.succeeded, qPrintable(extract.failure));
    }

    // The files of a direct install under /usr, and nothing else: the
    // desktop's caches are the package system's to build, never shipped.
    void holdsTheInstalledProgram()
    {
        const ToolRun list = RunTool("dpkg-deb", {"--contents", package});
        QVERIFY2(list.succeeded, qPrintable(list.failure));
        // "-rwxr-xr-x root/root 1234 2026-01-01 12:00 ./usr/bin/lumora -> ...";
        // folders end with a slash.
        static const QRegularExpression entry(
            QStringLiteral("^\\S+\\s+\\S+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\./(.*[^/\\s])$"),
            QRegularExpression::MultilineOption);
        QStringList files;
        for (const QRegularExpressionMatch &match : entry.globalMatch(list.output))
            files << match.captured(1);
        files.sort();
        QCOMPARE(files, QStringList({"usr/bin/lumora -> ../libexec/lumora/lumora",
                                     "usr/libexec/lumora/lumora",
                                     "usr/libexec/lumora/manual_chs.pdf",
                                     "usr/libexec/lumora/manual_eng.pdf",
                                     "usr/share/applications/lumora.desktop",
                                     "usr/share/doc/lumora/changelog.gz",
                                     "usr/share/doc/lumora/copyright",
                                     "usr/share/icons/hicolor/64x64/apps/lumora.png",
                                     "usr/share/icons/hicolor/64x64/mimetypes/application-x-lumora.png",
                                     "usr/share/man/man1/lumora.1.gz",
                                     "usr/share/mime/packages/lumora.xml"}));

        // The link on the PATH leads to the program.
        QVERIFY(QFileInfo(unpacked.filePath("usr/bin/lumora")).isExecutable());
        for (const char *manual : {"manual_eng.pdf", "manual_chs.pdf"})
            QVERIFY2(QFileInfo(unpacked.filePath(QStringLiteral("usr/libexec/lumora/") + manual)).size() > 0, manual);
        QFile desktopEntry(unpacked.filePath("usr/share/applications/lumora.desktop"));
        QVERIFY(desktopEntry.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(QString::fromUtf8(desktopEntry.readAll()).contains("\nExec=lumora -open %f\n"));
    }

    // The manual page names the program and documents its one option; the
    // change log's newest entry is the package's own version.
    void documentsItself()
    {
        const ToolRun manualPage = RunTool("gzip", {"-dc", unpacked.filePath("usr/share/man/man1/lumora.1.gz")});
        QVERIFY2(manualPage.succeeded, qPrintable(manualPage.failure));
        // troff writes a hyphen as "\-".
        const QString page = QString(manualPage.output).replace(QLatin1String("\\-"), QLatin1String("-"));
        QVERIFY2(page.contains(QLatin1String("\n.SH NAME\nlumora - ")), qPrintable(page));
        QVERIFY2(page.contains(QLatin1String("\n.SH OPTIONS\n.TP\n.BI -open \"")), qPrintable(page));

        const ToolRun changelog = RunTool("gzip", {"-dc", unpacked.filePath("usr/share/doc/lumora/changelog.gz")});
        QVERIFY2(changelog.succeeded, qPrintable(changelog.failure));
        QVERIFY2(changelog.output.startsWith(QLatin1String("lumora (" LUMORA_VERSION ") ")), qPrintable(changelog.output));
    }

    // Debian's own checker finds no error and nothing to warn about: the
    // copyright file is machine-readable, the compressed files are as the
    // policy asks, the manual page reads without complaint.
    void satisfiesLintian()
    {
        if (FindTool("lintian").isEmpty())
            QSKIP("lintian is not installed");
        const ToolRun lint = RunTool("lintian", {package}, QProcessEnvironment::systemEnvironment(),
                                     4 * SystemWaitMilliseconds);
        // "E: lumora: no-copyright-file", "W: lumora: no-manual-page [usr/bin/lumora]"
        static const QRegularExpression problem(QStringLiteral("^[EW]: .*$"), QRegularExpression::MultilineOption);
        QStringList problems;
        for (const QRegularExpressionMatch &match : problem.globalMatch(lint.output))
            problems << match.captured();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QVERIFY2(lint.succeeded, qPrintable(lint.failure));
    }

    void dependsOnTheLinkedLibraries_data()
    {
        QTest::addColumn<QString>("library");
        for (const char *library : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6",
                                    "libqt6svg6", "libpng16-16", "libstdc++6", "libc6"})
            QTest::newRow(library) << QString::fromLatin1(library);
    }

    // Worked out from the program's shared libraries, each with the least
    // version that provides what the program uses.
    void dependsOnTheLinkedLibraries()
    {
        QFETCH(QString, library);
        const ToolRun field = RunTool("dpkg-deb", {"--field", package, "Depends"});
        QVERIFY2(field.succeeded, qPrintable(field.failure));
        const QRegularExpression dependency(QStringLiteral("(^|, )%1 \\(>= [^)]+\\)(,|$)")
                                                .arg(QRegularExpression::escape(library)));
        QVERIFY2(dependency.match(field.output.trimmed()).hasMatch(), qPrintable(field.output));
    }

private:
    QTemporaryDir folder;
    QString package;
    // What the package puts on the machine.
    QTemporaryDir unpacked;
};

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
