/*
 * Tests Import Players through the shown main window's DoImportPlayers, with the file chooser
 * answered by Prompt. Write puts the given bytes into a players.txt file in a temporary folder,
 * and Import queues that path as the chooser's answer after clearing the prompt log. Rows cover
 * line endings, blanks, byte order marks, UTF-16, control bytes and GBK text under a UTF-8 locale
 * or a GBK locale. Other tests check a cancelled chooser, an unopenable file, importing twice and
 * appending to an existing bracket. init starts a fresh window and folder for each test, and
 * cleanup ends them.
 */
#include <QtTest>

#include <QTemporaryDir>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/prompt.h"
#include "gbklocale.h"
#include "modelcheck.h"
#include "shownwindow.h"
#include "testsupport.h"

using BracketFixture::Names;

namespace {

// Builds UTF-16 with its byte order mark, each code unit as two bytes in the chosen order; for
// example 'A' (0x0041) gives 00 41 big-endian and 41 00 little-endian.
QByteArray Utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }
    void init();
    void cleanup();

    void namesAsRead_data();
    void namesAsRead();
    void gbkLocaleReadsItsCodeSet_data();
    void gbkLocaleReadsItsCodeSet();
    void cancelledChooserChangesNothing();
    void unopenableFileIsReported_data();
    void unopenableFileIsReported();
    void sameFileTwiceAddsEveryNameTwice();
    void existingBracketStays();

private:
    QString Write(const QByteArray &bytes);
    void Import(const QString &fileName);

    ShownWindow window;
    Controller *controller = nullptr;
    QTemporaryDir *dir = nullptr;
};

void TestImport::init()
{
    TestSupport::ResetProgram();
    QVERIFY(window.Start());
    controller = window->controller;
    dir = new QTemporaryDir;
}

void TestImport::cleanup()
{
    window.End();
    controller = nullptr;
    delete dir;
    dir = nullptr;
}

QString TestImport::Write(const QByteArray &bytes)
{
    // Every call writes the same file name, so a later Write replaces the earlier list.
    const QString fileName = dir->filePath(QStringLiteral("players.txt"));
    QFile file(fileName);
    // Without the list the row cannot be tested at all, so the whole run stops.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the list");
    return fileName;
}

void TestImport::Import(const QString &fileName)
{
    // Clearing the log first means Log() afterwards holds only this import's prompts; an empty
    // file name stands for a cancelled chooser.
    Prompt::Log().clear();
    Prompt::PushAnswer(fileName);
    window->DoImportPlayers();
}

void TestImport::namesAsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");

    // Empty lines are dropped, but spaces around a name are kept as part of it.
    QTest::newRow("blank lines skipped, blanks kept") << QByteArray("Alice\n\n Bob \n")
                                                      << QStringList({"Alice", " Bob "});
    QTest::newRow("a line of blanks is a name") << QByteArray("A\n   \n") << QStringList({"A", "   "});
    QTest::newRow("CR LF") << QByteArray("A\r\n\r\nB\r\n") << QStringList({"A", "B"});
    QTest::newRow("last line without an end") << QByteArray("A\nB") << QStringList({"A", "B"});
    QTest::newRow("UTF-8 without mark") << QString::fromUtf8("Zoë\n中文\n").toUtf8()
                                        << QStringList({"Zoë", "中文"});
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" "Anna\n") << QStringList({"Anna"});
    QTest::newRow("UTF-16 little-endian with mark")
        << Utf16(QStringLiteral("Zoë\r\n\r\n中文 \r\n不上"), false) << QStringList({"Zoë", "中文 ", "不上"});
    QTest::newRow("UTF-16 big-endian with mark") << Utf16(QStringLiteral("A\nB\n"), true) << QStringList({"A", "B"});
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("only empty lines") << QByteArray("\n\r\n\n") << QStringList();
    // Control bytes are kept in the names as read, not rejected.
    QTest::newRow("not text") << QByteArray("\x7F\x01x\n\x02\n") << QStringList({"\x7F\x01x", "\x02"});
    // The tests run under a UTF-8 locale; a spreadsheet in China saves GBK.
    QTest::newRow("GBK under a UTF-8 locale")
        << QByteArray("\xCD\xF5\xB7\xBC\r\n \xC1\xF5\xD1\xF3 \r\n\r\nLi \xD5\xC5\xCE\xB0")
        << QStringList({"王芳", " 刘洋 ", "Li 张伟"});

    QFile sample(QStringLiteral(LUMORA_TEST_DATA "/import/unicode-notepad.txt"));
    // Without the sample file the data table cannot be built, so the run stops.
    if (!sample.open(QIODevice::ReadOnly))
        qFatal("missing import sample");
    QTest::newRow("list saved as Unicode by a text editor")
        << sample.readAll() << QStringList({"Zoë Weber", "  Li Wei  ", "中文", "\tTabbed", "不上 last"});
}

void TestImport::namesAsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    Import(Write(bytes));

    // Exactly one prompt, the chooser with its filter, means no error was shown.
    QCOMPARE(Prompt::Log(), QStringList({"open: |Players List (*.txt)"}));
    QCOMPARE(Names(controller->players), names);
    // Entry order must list the imported names in file order as well.
    QCOMPARE(Names(controller->entryOrder), names);
    for (const PlayerInfo *record : std::as_const(controller->players)) {
        QCOMPARE(record->memo, QString());
        QCOMPARE(record->logoFile, QString());
    }
    MODELCHECK(*controller);
}

void TestImport::gbkLocaleReadsItsCodeSet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    // C3 A9 is also "é" in UTF-8: the locale's code set decides.
    QTest::newRow("GBK") << QByteArray("\xC3\xA9\xC3\xA9\n\xCD\xF5\xB7\xBC\n") << QStringList({"茅茅", "王芳"});
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9\xC3\xA9\n") << QStringList({"éé"});
}

void TestImport::gbkLocaleReadsItsCodeSet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    const QString list = Write(bytes);
    {
        // The import runs only while the GBK locale is in force; the row is skipped where the
        // system lacks it.
        GbkLocale gbk;
        if (!gbk.Active())
            QSKIP("no zh_CN.GBK locale on this system");
        Import(list);
    }
    QCOMPARE(Names(controller->players), names);
}

void TestImport::cancelledChooserChangesNothing()
{
    // A cancelled chooser must not emit valueChanged even once.
    QSignalSpy spy(controller, &Controller::valueChanged);
    Import(QString());
    QCOMPARE(Prompt::Log(), QStringList({"open: |Players List (*.txt)"}));
    QVERIFY(controller->players.isEmpty());
    QCOMPARE(spy.size(), 0);
}

void TestImport::unopenableFileIsReported_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << "missing.txt" << "No such file or directory";
    QTest::newRow("folder") << "." << "directory";
}

void TestImport::unopenableFileIsReported()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    // A first import of A and B gives players that the failed import must leave in place.
    Import(Write("A\nB\n"));
    // The spy starts after the first import, so only the failing import is counted.
    QSignalSpy spy(controller, &Controller::valueChanged);

    const QString path = dir->filePath(fileName);
    Import(path);
    // Two prompts: the chooser, then the error message.
    QCOMPARE(Prompt::Log().size(), 2);
    QCOMPARE(Prompt::Log().first(), QStringLiteral("open: |Players List (*.txt)"));
    // The message has four lines: the error text, a blank line, the path in native separators, and
    // the system's reason.
    const QStringList message = Prompt::Log().last().split('\n');
    QCOMPARE(message.size(), 4);
    QCOMPARE(message.mid(0, 3), QStringList({"critical: Error when open file.", "", QDir::toNativeSeparators(path)}));
    // Only part of the reason is required, since its full wording comes from the system.
    QVERIFY2(message.last().contains(reason), qPrintable(message.last()));
    QCOMPARE(Names(controller->players), QStringList({"A", "B"}));
    QCOMPARE(spy.size(), 0);
}

void TestImport::sameFileTwiceAddsEveryNameTwice()
{
    const QString list = Write("A\nB\nA\n");
    Import(list);
    Import(list);
    // Names are not merged: each import appends every line, duplicates included.
    QCOMPARE(Names(controller->players), QStringList({"A", "B", "A", "A", "B", "A"}));
    MODELCHECK(*controller);
}

void TestImport::existingBracketStays()
{
    QList<PlayerNode *> leaves;
    for (const char *name : {"P1", "P2", "P3", "P4"})
        leaves << BracketFixture::AddPlayer(*controller, QLatin1String(name));
    // Making a match reorders players, so players and entry order differ before the import.
    MatchNode *match = controller->MakeMatch(leaves[0], leaves[3]);
    controller->SetWinner(match, 1);

    Import(Write("New 1\nNew 2\n"));
    // New names go after the existing ones in both lists, and the existing order is kept.
    QCOMPARE(Names(controller->players), QStringList({"P4", "P1", "P2", "P3", "New 1", "New 2"}));
    QCOMPARE(Names(controller->entryOrder), QStringList({"P1", "P2", "P3", "P4", "New 1", "New 2"}));
    // The first imported record's index equals its position in players.
    QCOMPARE(controller->players.at(4)->index, 4);
    QCOMPARE(controller->matches.size(), 1);
    // The match and its result are unchanged by the import.
    QCOMPARE(controller->matches.first()->result.info->name, QStringLiteral("P1"));
    MODELCHECK(*controller);
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
