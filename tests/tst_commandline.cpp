#include <QtTest>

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

} // namespace

Q_DECLARE_METATYPE(Written)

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
    void windowKeepsOpen_data();
    void windowKeepsOpen();

private:
    // The program's run with `arguments`, where "DOC" stands for the sample
    // document and "OUT" for the output file.
    QString Expanded(const QString &argument) const;
    // The same document's text as the window's Export writes it.
    QByteArray ExpectedText(Written written) const;

    QTemporaryDir folder;
    QString document;
    QString output;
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
    output = folder.filePath(QStringLiteral("out"));

    // No display whatever, and the settings of this test alone.
    environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), TestSupport::SettingsFolder());
    const QString runtime = folder.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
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
    return argument;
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
    QVERIFY2(program.waitForFinished(60000), qPrintable(program.errorString()));
    const QString standardOutput = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString standardError = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(standardError));

    QVERIFY2(standardOutput.contains(printed), qPrintable(standardOutput));
    if (error.isEmpty()) {
        QCOMPARE(standardError, QString());
    } else {
        QVERIFY2(standardError.startsWith(QLatin1String("lumora: ")) && standardError.count(QLatin1Char('\n')) == 1
                     && standardError.endsWith(QLatin1Char('\n')),
                 qPrintable(standardError));
        QVERIFY2(standardError.contains(error), qPrintable(standardError));
    }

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

// Without an export, help or version the window starts, and "-open" keeps
// its old rule: the argument after its first exact occurrence; every other
// argument is left to the toolkit.
void TestCommandLine::windowKeepsOpen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("document");

    QTest::newRow("nothing") << QStringList{"lumora"} << QString();
    QTest::newRow("open") << QStringList{"lumora", "-open", "cup.lmr"} << "cup.lmr";
    QTest::newRow("first of two") << QStringList{"lumora", "-open", "a.lmr", "-open", "b.lmr"} << "a.lmr";
    QTest::newRow("without its path") << QStringList{"lumora", "-open"} << QString();
    QTest::newRow("among others") << QStringList{"lumora", "-style", "fusion", "--unknown", "-open", "-x.lmr"}
                                  << "-x.lmr";
    QTest::newRow("plain argument") << QStringList{"lumora", "cup.lmr"} << QString();
    QTest::newRow("two dashes are not the option") << QStringList{"lumora", "--open", "cup.lmr"} << QString();
}

void TestCommandLine::windowKeepsOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, document);

    const CommandLine commandLine(arguments);
    QCOMPARE(commandLine.task, CommandLine::Task::Window);
    QVERIFY(!commandLine.Windowless());
    QCOMPARE(commandLine.document.value_or(QString()), document);
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
