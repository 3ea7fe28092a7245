#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "app/commandline.h"
#include "app/controller.h"
#include "modelcheck.h"
#include "output/textexport.h"
#include "testsupport.h"

using TestSupport::ReadAll;

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

// What a row expects of the file named by --output.
enum class Written { Nothing, BracketText, OrderText, ResultText, Png, Pdf, Svg };

// What --output names instead of a file, and who reads it.
enum class Special { Device, PipeRead, PipeUnread };

// The kind of file at `path` (S_IFMT bits), or 0 when there is none.
mode_t KindOf(const QString &path)
{
    struct stat named;
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 ? named.st_mode & S_IFMT : 0;
}

// What one run of the program left.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString standardOutput;
    QString standardError;
};

} // namespace

Q_DECLARE_METATYPE(Written)
Q_DECLARE_METATYPE(Special)

// The program run from the command line, as a script would run it: with no
// display at all, its exit code, its one line on standard error and the file
// it writes.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invocations_data();
    void invocations();
    void specialOutputStays_data();
    void specialOutputStays();
    void windowKeepsOpen_data();
    void windowKeepsOpen();

private:
    // The program's run with `arguments`, where "DOC" stands for the sample
    // document and "OUT" for the output file.
    QString Expanded(const QString &argument) const;
    // The program run with the arguments expanded, on the platform given
    // (none: chosen by the program).
    Run RunProgram(const QStringList &arguments, const QString &platform) const;
    // Checks the one line on standard error: none when `error` is empty,
    // else one that contains it.
    static void CheckError(const QString &standardError, const QString &error);
    // The same document's text as the window's Export writes it.
    QByteArray ExpectedText(Written written) const;

    QTemporaryDir folder;
    QString document;
    QString partial;
    QString output;
    // The temporary directory of the program's runs.
    QString temporary;
    QProcessEnvironment environment;
};

void TestCommandLine::initTestCase()
{
    TestSupport::IsolateSettings();
    QVERIFY(folder.isValid());
    // A third-place match, the semifinals decided: the format must come
    // through into every view as in the window.
    document = folder.filePath(QStringLiteral("cup 2024.05.12.lmr"));
    {
        ModelCheck::Fixture fixture;
        const QList<PlayerNode *> players = fixture.AddNumbered(4);
        const QList<QList<MatchNode *>> rounds = ModelCheck::FullBracket(fixture.controller, players);
        fixture.controller->SetFormat(TournamentFormat::ThirdPlace);
        fixture.controller->SetWinner(rounds[0][0], 0);
        fixture.controller->SetWinner(rounds[0][1], 1);
        QVERIFY(fixture.controller->SaveDocument(document));
    }
    // A stored result that fits no derived match: read with a warning.
    partial = folder.filePath(QStringLiteral("partial.lmr"));
    QVERIFY(TestSupport::WriteAll(partial, "<match format=\"third-place\"><player name=\"Ann\"/>\n"
                                           "<derived><result index=\"0\" winner=\"0\"/></derived></match>"));
    output = folder.filePath(QStringLiteral("out"));

    // No display whatever, no runtime folder, as under cron or `env -i`,
    // and the settings and the temporary directory of this test alone.
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), TestSupport::SettingsFolder());
    temporary = folder.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    environment.insert(QStringLiteral("TMPDIR"), temporary);
}

QString TestCommandLine::Expanded(const QString &argument) const
{
    if (argument == QLatin1String("DOC"))
        return document;
    if (argument == QLatin1String("OUT"))
        return output;
    if (argument == QLatin1String("BROKEN"))
        return QStringLiteral(LUMORA_TEST_DATA "/documents/garbage.lmr");
    if (argument == QLatin1String("MISSING"))
        return folder.filePath(QStringLiteral("missing.lmr"));
    if (argument == QLatin1String("UNWRITABLE"))
        return folder.filePath(QStringLiteral("no folder/out.txt"));
    if (argument == QLatin1String("PARTIAL"))
        return partial;
    return argument;
}

Run TestCommandLine::RunProgram(const QStringList &arguments, const QString &platform) const
{
    QProcessEnvironment runEnvironment = environment;
    if (platform.isEmpty())
        runEnvironment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    else
        runEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QStringList expanded;
    for (const QString &argument : arguments)
        expanded << Expanded(argument);

    QProcess program;
    program.setProcessEnvironment(runEnvironment);
    program.start(QStringLiteral(LUMORA_EXECUTABLE), expanded);
    Run run;
    run.finished = program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        program.kill();
        program.waitForFinished();
    }
    run.exitCode = program.exitCode();
    run.standardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.standardError = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

void TestCommandLine::CheckError(const QString &standardError, const QString &error)
{
    if (error.isEmpty()) {
        QCOMPARE(standardError, QString());
        return;
    }
    QVERIFY2(standardError.startsWith(QLatin1String("lumora: ")) && standardError.count(QLatin1Char('\n')) == 1
                 && standardError.endsWith(QLatin1Char('\n')),
             qPrintable(standardError));
    QVERIFY2(standardError.contains(error), qPrintable(standardError));
}

QByteArray TestCommandLine::ExpectedText(Written written) const
{
    ModelCheck::Fixture fixture;
    if (!fixture.controller->LoadDocument(document))
        return QByteArray();
    const QString expected = folder.filePath(QStringLiteral("expected.txt"));
    bool saved = false;
    if (written == Written::BracketText)
        saved = TextExport::Brackets(*fixture.controller, expected);
    else if (written == Written::OrderText)
        saved = TextExport::Order(*fixture.controller, expected);
    else
        saved = TextExport::Result(*fixture.controller, expected);
    return saved ? ReadAll(expected) : QByteArray();
}

void TestCommandLine::invocations_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Empty: the platform is left unset, and so chosen by the program.
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("exitCode");
    // A part of standard output; or of the one line on standard error,
    // which is empty when nothing failed.
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<Written>("written");

    const QString none;
    QTest::newRow("help") << QStringList{"--help"} << none << 0 << "--export <FORMAT>" << none << Written::Nothing;
    QTest::newRow("help before an export") << QStringList{"--export", "png", "-h"} << none << 0
                                           << "--view <VIEW>" << none << Written::Nothing;
    QTest::newRow("version") << QStringList{"--version"} << none << 0 << "Lumora " LUMORA_VERSION << none
                             << Written::Nothing;
    // The toolkit's word for the help is understood, and a mistyped option
    // is refused rather than opening the window, with a display or without.
    QTest::newRow("help-all") << QStringList{"--help-all"} << none << 0 << "--export <FORMAT>" << none
                              << Written::Nothing;
    QTest::newRow("help-all, display")
        << QStringList{"--help-all"} << "offscreen" << 0 << "--export <FORMAT>" << none << Written::Nothing;
    QTest::newRow("unknown option alone") << QStringList{"--bogus"} << none << 1 << none << "Unknown option 'bogus'."
                                          << Written::Nothing;
    QTest::newRow("unknown option alone, display")
        << QStringList{"--bogus", "-open", "DOC"} << "offscreen" << 1 << none << "Unknown option 'bogus'."
        << Written::Nothing;
    QTest::newRow("window without a display")
        << QStringList{} << none << 1 << none << "The window cannot open: there is no display" << Written::Nothing;

    QTest::newRow("txt bracket") << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "DOC"}
                                 << none << 0 << none << none << Written::BracketText;
    QTest::newRow("txt orders") << QStringList{"--export", "txt", "--view", "orders", "--output", "OUT", "DOC"}
                                << none << 0 << none << none << Written::OrderText;
    QTest::newRow("txt results, one dash, document first")
        << QStringList{"DOC", "-export", "txt", "-view", "results", "-output", "OUT"} << none << 0 << none << none
        << Written::ResultText;
    QTest::newRow("txt bracket, platform chosen")
        << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "DOC"} << "offscreen" << 0 << none
        << none << Written::BracketText;
    QTest::newRow("png bracket") << QStringList{"--export", "png", "--view", "bracket", "--output", "OUT", "DOC"}
                                 << none << 0 << none << none << Written::Png;
    QTest::newRow("png results") << QStringList{"--export=png", "--view=results", "--output", "OUT", "DOC"} << none << 0
                                 << none << none << Written::Png;
    QTest::newRow("pdf orders") << QStringList{"--export", "pdf", "--view", "orders", "--output", "OUT", "DOC"}
                                << none << 0 << none << none << Written::Pdf;
    QTest::newRow("svg bracket") << QStringList{"--export", "svg", "--view", "bracket", "--output", "OUT", "DOC"}
                                 << none << 0 << none << none << Written::Svg;

    QTest::newRow("broken document")
        << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "BROKEN"} << none << 1 << none
        << "Error when open file." << Written::Nothing;
    QTest::newRow("missing document")
        << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "MISSING"} << none << 1 << none
        << "Error when open file." << Written::Nothing;
    QTest::newRow("unwritable output")
        << QStringList{"--export", "txt", "--view", "orders", "--output", "UNWRITABLE", "DOC"} << none << 1 << none
        << "Error when export order table text." << Written::Nothing;
    QTest::newRow("unknown option")
        << QStringList{"--export", "txt", "--view", "bracket", "--colour", "--output", "OUT", "DOC"} << none << 1
        << none << "Unknown option 'colour'." << Written::Nothing;
    QTest::newRow("unknown format") << QStringList{"--export", "jpg", "--view", "bracket", "--output", "OUT", "DOC"}
                                    << none << 1 << none << "Unknown format \"jpg\"" << Written::Nothing;
    QTest::newRow("unknown view") << QStringList{"--export", "txt", "--view", "drawing", "--output", "OUT", "DOC"}
                                  << none << 1 << none << "Unknown view \"drawing\"" << Written::Nothing;
    QTest::newRow("no output") << QStringList{"--export", "txt", "--view", "bracket", "DOC"} << none << 1 << none
                               << "An export needs" << Written::Nothing;
    QTest::newRow("no view") << QStringList{"--export", "txt", "--output", "OUT", "DOC"} << none << 1 << none
                             << "An export needs" << Written::Nothing;
    QTest::newRow("no document") << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT"} << none
                                 << 1 << none << "An export needs" << Written::Nothing;
    QTest::newRow("two documents")
        << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "DOC", "DOC"} << none << 1 << none
        << "An export needs" << Written::Nothing;
    QTest::newRow("two documents, one after -open")
        << QStringList{"--export", "txt", "--view", "bracket", "--output", "OUT", "-open", "DOC", "DOC"} << none << 1
        << none << "An export needs" << Written::Nothing;
    QTest::newRow("output without export")
        << QStringList{"--output", "OUT", "DOC"} << none << 1 << none << "An export needs" << Written::Nothing;
    // The warning goes with a file written; when none is, only why.
    QTest::newRow("parts left out") << QStringList{"--export", "svg", "--view", "bracket", "--output", "OUT", "PARTIAL"}
                                    << none << 0 << none << "The file was opened with parts left out." << Written::Svg;
    QTest::newRow("parts left out, unwritable output")
        << QStringList{"--export", "txt", "--view", "orders", "--output", "UNWRITABLE", "PARTIAL"} << none << 1 << none
        << "Error when export order table text." << Written::Nothing;
    QTest::newRow("option without its value") << QStringList{"DOC", "--export", "txt", "--view", "bracket", "--output"}
                                              << none << 1 << none << "Missing value after '--output'."
                                              << Written::Nothing;
}

void TestCommandLine::invocations()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    QFETCH(QString, error);
    QFETCH(Written, written);

    QFile::remove(output);
    const Run run = RunProgram(arguments, platform);
    QVERIFY2(run.finished, qPrintable(run.standardError));
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.standardError));
    QVERIFY2(run.standardOutput.contains(printed), qPrintable(run.standardOutput));
    CheckError(run.standardError, error);
    if (QTest::currentTestFailed())
        return;
    // Nothing is left in the temporary directory, no runtime folder either.
    QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());

    const QByteArray bytes = ReadAll(output);
    switch (written) {
    case Written::Nothing:
        QVERIFY(!QFileInfo::exists(output));
        break;
    case Written::BracketText:
    case Written::OrderText:
    case Written::ResultText: {
        const QByteArray expected = ExpectedText(written);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(bytes, expected);
        if (written == Written::BracketText)
            QVERIFY2(bytes.contains("Third Place"), bytes.constData());
        break;
    }
    case Written::Png:
        QVERIFY(bytes.startsWith(PngSignature));
        QVERIFY(!QImage::fromData(bytes, "PNG").isNull());
        break;
    case Written::Pdf:
        QVERIFY(bytes.startsWith("%PDF-"));
        break;
    case Written::Svg:
        QVERIFY(bytes.startsWith("<?xml"));
        QVERIFY(bytes.contains("<svg"));
        break;
    }
}

// A pipe or a device named by --output is written through, or refused when
// no program reads the pipe; it is never replaced by a regular file.
void TestCommandLine::specialOutputStays_data()
{
    QTest::addColumn<Special>("special");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    QTest::newRow("character device") << Special::Device << 0 << QString();
    QTest::newRow("pipe with a reader") << Special::PipeRead << 0 << QString();
    QTest::newRow("pipe nobody reads") << Special::PipeUnread << 1 << "No program is reading from the pipe.";
}

void TestCommandLine::specialOutputStays()
{
    QFETCH(Special, special);
    QFETCH(int, exitCode);
    QFETCH(QString, error);

    const QString path = folder.filePath(QStringLiteral("special"));
    const QByteArray native = QFile::encodeName(path);
    QFile::remove(path);
    if (special == Special::Device) {
        // The null device's numbers, on a node of this test's own.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("No device node can be made here (it takes root).");
        const int probe = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            QSKIP("Device nodes cannot be opened in this folder.");
        ::close(probe);
    } else {
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
    }
    const mode_t kind = KindOf(path);
    // Opened without waiting for a writer; the export finds its reader.
    const int reader =
        special == Special::PipeRead ? ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;

    const Run run =
        RunProgram({"--export", "txt", "--view", "results", "--output", path, "DOC"}, QString());
    QByteArray read(64 * 1024, '\0');
    const ssize_t count = reader >= 0 ? ::read(reader, read.data(), size_t(read.size())) : 0;
    if (reader >= 0)
        ::close(reader);
    QVERIFY2(run.finished, qPrintable(run.standardError));
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.standardError));
    CheckError(run.standardError, error);
    QCOMPARE(KindOf(path), kind);
    if (special == Special::PipeRead)
        QCOMPARE(read.left(int(count)), ExpectedText(Written::ResultText));
}

// Without an export, help or version the window starts, and "-open" keeps
// its old rule: the argument after its first exact occurrence. The
// arguments are those the toolkit leaves once it has taken its own.
void TestCommandLine::windowKeepsOpen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("document");

    QTest::newRow("nothing") << QStringList{"lumora"} << QString();
    QTest::newRow("open") << QStringList{"lumora", "-open", "cup.lmr"} << "cup.lmr";
    QTest::newRow("first of two") << QStringList{"lumora", "-open", "a.lmr", "-open", "b.lmr"} << "a.lmr";
    QTest::newRow("without its path") << QStringList{"lumora", "-open"} << QString();
    QTest::newRow("path with a dash") << QStringList{"lumora", "-open", "-x.lmr"} << "-x.lmr";
    QTest::newRow("plain argument") << QStringList{"lumora", "cup.lmr"} << QString();
    QTest::newRow("two dashes are not the option") << QStringList{"lumora", "--open", "cup.lmr"} << QString();
}

void TestCommandLine::windowKeepsOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, document);

    const CommandLine commandLine(arguments, true);
    QCOMPARE(commandLine.task, CommandLine::Task::Window);
    QVERIFY(commandLine.OpensWindow());
    QCOMPARE(commandLine.document.value_or(QString()), document);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
