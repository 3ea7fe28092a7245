#include <QtTest>

#include "testsupport.h"

namespace {

const QString MainTitle = QStringLiteral("Match Lumora - 0.02 - ");
const QString AutoArrangeKey = QStringLiteral("ctrl+shift+n");

// A private X server for the program under test, with xdotool and xprop to
// look at its windows and to type as a user would.
class X11Server
{
public:
    bool Start()
    {
        // -displayfd picks a free display number and reports it once the
        // server accepts connections.
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!server.waitForStarted(10000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(20000))
            number += server.readAllStandardOutput();
        display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return number.contains('\n');
    }

    void Stop()
    {
        server.terminate();
        server.waitForFinished(10000);
    }

    // Runs an X tool against the server; its output, empty when it failed
    // (xdotool's search fails when nothing matches).
    QString Run(const QString &tool, const QStringList &arguments) const
    {
        QString output;
        Succeeds(tool, arguments, &output);
        return output;
    }

    bool Succeeds(const QString &tool, const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return true;
    }

    // Names of the visible windows whose name matches the pattern, by id.
    QMap<QString, QString> Windows(const QString &pattern) const
    {
        QMap<QString, QString> windows;
        const QString ids = Run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern});
        for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            windows.insert(id, Run(QStringLiteral("xdotool"), {"getwindowname", id}));
        return windows;
    }

    // Ids of the visible message boxes (titled exactly "Lumora"; xdotool's
    // patterns ignore case and would also match toolkit windows "lumora").
    QStringList Boxes() const
    {
        const QMap<QString, QString> windows = Windows(QStringLiteral("^Lumora$"));
        QStringList boxes;
        for (auto it = windows.cbegin(); it != windows.cend(); ++it)
            if (it.value() == QStringLiteral("Lumora"))
                boxes << it.key();
        return boxes;
    }

    // The one main window's id, or an empty string.
    QString MainWindow() const
    {
        const QMap<QString, QString> windows = Windows(QStringLiteral("^Match Lumora - "));
        return windows.size() == 1 ? windows.firstKey() : QString();
    }

    bool Type(const QString &window, const QString &keys) const
    {
        return Succeeds(QStringLiteral("xdotool"), {"windowfocus", "--sync", window})
               && Succeeds(QStringLiteral("xdotool"), {"key", "--clearmodifiers", keys});
    }

    QString display;

private:
    QProcess server;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::IsolateSettings();
        QVERIFY2(x11.Start(), "Xvfb did not start");
    }

    void cleanupTestCase() { x11.Stop(); }

    void init()
    {
        config.reset(new QTemporaryDir);
        QVERIFY(config->isValid());
    }

    void cleanup()
    {
        if (lumora.state() != QProcess::NotRunning) {
            lumora.kill();
            lumora.waitForFinished(10000);
        }
    }

    void startsUntitledAndExitsByShortcut()
    {
        QElapsedTimer sinceStart;
        sinceStart.start();
        Start({});
        QTRY_VERIFY_WITH_TIMEOUT(!x11.MainWindow().isEmpty(), 30000);
        // The splash stands alone for at least two seconds.
        QVERIFY(sinceStart.elapsed() >= 2000);
        const QString window = x11.MainWindow();
        QCOMPARE(x11.Run("xdotool", {"getwindowname", window}), MainTitle + "Untitled");
        const QString state = x11.Run("xprop", {"-id", window, "_NET_WM_STATE"});
        QVERIFY2(state.contains("_NET_WM_STATE_MAXIMIZED_VERT") && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ"),
                 qPrintable(state));

        ExitByShortcut(window);
    }

    void openingAMissingFileShowsOneErrorThenUntitled()
    {
        Start({"-open", config->filePath("missing.lmr")});
        QTRY_COMPARE_WITH_TIMEOUT(x11.Boxes().size(), 1, 30000);
        QVERIFY(x11.Type(x11.Boxes().first(), "Return"));
        QTRY_COMPARE_WITH_TIMEOUT(x11.Boxes().size(), 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(x11.Run("xdotool", {"getwindowname", x11.MainWindow()}), MainTitle + "Untitled",
                                  30000);
        QVERIFY(x11.Boxes().isEmpty());

        ExitByShortcut(x11.MainWindow());
    }

    void openingADocumentShowsItsPath()
    {
        lumora.setWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        Start({"-open", "cup.lmr", "-open", "missing.lmr"});
        QTRY_COMPARE_WITH_TIMEOUT(x11.Run("xdotool", {"getwindowname", x11.MainWindow()}), MainTitle + "cup.lmr",
                                  30000);
        QVERIFY(x11.Boxes().isEmpty());

        ExitByShortcut(x11.MainWindow());
    }

    void exitWithChangesAsksFirst()
    {
        lumora.setWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        Start({"-open", "cup.lmr"});
        QTRY_COMPARE_WITH_TIMEOUT(x11.Run("xdotool", {"getwindowname", x11.MainWindow()}), MainTitle + "cup.lmr",
                                  30000);
        const QString window = x11.MainWindow();
        QVERIFY(x11.Type(window, AutoArrangeKey));
        QTRY_COMPARE_WITH_TIMEOUT(x11.Run("xdotool", {"getwindowname", window}), MainTitle + "cup.lmr *", 30000);

        QVERIFY(x11.Type(window, "ctrl+x"));
        QTRY_COMPARE_WITH_TIMEOUT(x11.Boxes().size(), 1, 30000);
        QVERIFY(x11.Type(x11.Boxes().first(), "Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(x11.Boxes().isEmpty(), 30000);
        QCOMPARE(x11.MainWindow(), window);
        QCOMPARE(lumora.state(), QProcess::Running);

        QVERIFY(x11.Type(window, "ctrl+x"));
        QTRY_COMPARE_WITH_TIMEOUT(x11.Boxes().size(), 1, 30000);
        QVERIFY(x11.Type(x11.Boxes().first(), "alt+n"));
        QVERIFY(lumora.waitForFinished(30000));
        QCOMPARE(lumora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumora.exitCode(), 0);
    }

    void installedProgramOpensDocumentsFromTheDesktop()
    {
        QTemporaryDir prefix;
        QProcess install;
        install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        install.start(QStandardPaths::findExecutable("cmake"),
                      {"--install", LUMORA_BINARY_DIR, "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QCOMPARE(install.exitCode(), 0);

        const QString entry = ReadText(prefix.filePath("share/applications/lumora.desktop"));
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nExec=lumora -open %f\n"));
        QVERIFY(entry.contains("\nIcon=lumora\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-lumora;\n"));
        const QString type = ReadText(prefix.filePath("share/mime/packages/lumora.xml"));
        QVERIFY(type.contains("<mime-type type=\"application/x-lumora\">"));
        QVERIFY(type.contains("<glob pattern=\"*.lmr\"/>"));
        for (const char *icon : {"apps/lumora.png", "mimetypes/application-x-lumora.png"})
            QCOMPARE(QImage(prefix.filePath(QStringLiteral("share/icons/hicolor/64x64/") + icon)).size(),
                     QSize(64, 64));

        // The link on the PATH starts the program in its own folder, where
        // Help looks for the manuals.
        const QFileInfo link(prefix.filePath("bin/lumora"));
        QVERIFY(link.isSymLink());
        QCOMPARE(QFileInfo(link.symLinkTarget()).dir(), QDir(prefix.filePath("libexec/lumora")));
        QVERIFY(QFileInfo(link.symLinkTarget()).isExecutable());
        for (const char *manual : {"manual_eng.pdf", "manual_chs.pdf"})
            QVERIFY2(QFileInfo(prefix.filePath(QStringLiteral("libexec/lumora/") + manual)).size() > 0, manual);

        // As the file manager starts it for a double-clicked document.
        lumora.setWorkingDirectory(QStringLiteral(LUMORA_TEST_DATA "/startup"));
        Start({"-open", QStringLiteral(LUMORA_TEST_DATA "/startup/cup.lmr")}, link.filePath());
        QTRY_COMPARE_WITH_TIMEOUT(x11.Run("xdotool", {"getwindowname", x11.MainWindow()}),
                                  MainTitle + LUMORA_TEST_DATA "/startup/cup.lmr", 30000);
        ExitByShortcut(x11.MainWindow());
    }

private:
    static QString ReadText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void Start(const QStringList &arguments, const QString &program = QStringLiteral(LUMORA_EXECUTABLE))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x11.display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config->path());
        lumora.setProcessEnvironment(environment);
        lumora.setProcessChannelMode(QProcess::ForwardedChannels);
        lumora.start(program, arguments);
        QVERIFY(lumora.waitForStarted(10000));
    }

    // Exit's key typed into the focused window; the process ends on its own.
    void ExitByShortcut(const QString &window)
    {
        QVERIFY(!window.isEmpty());
        QVERIFY(x11.Type(window, "ctrl+x"));
        QVERIFY(lumora.waitForFinished(30000));
        QCOMPARE(lumora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(lumora.exitCode(), 0);
    }

    X11Server x11;
    QProcess lumora;
    std::unique_ptr<QTemporaryDir> config;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
