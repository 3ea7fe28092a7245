/*
 * Checks the plain-text exports (bracket drawing, playing order and results) end to end. Each test
 * builds a bracket through the Controller of a MainWindow, using a named scenario or a helper, and
 * exports it to a temporary file. The bytes are then compared with a golden file under
 * LUMORA_TEST_DATA/textexport, with GBK variants under gbk/. Other tests cover failures: an
 * unwritable path, a write cut short by a file-size limit, an oversized bracket, and winners gone
 * stale. In each of these the earlier file on disk must stay untouched.
 */
#include <QtTest>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "chaindocument.h"
#include "files/localencoding.h"
#include "files/prompt.h"
#include "filesizelimit.h"
#include "gbklocale.h"
#include "modelcheck.h"
#include "output/textexport.h"
#include "testsupport.h"

using BracketFixture::AddPlayer;
using TestSupport::ReadAll;
using TestSupport::WriteAll;

namespace {

// A match with `first` drawn above `second`.
MatchNode *Join(Controller &controller, PlayerNode *first, PlayerNode *second)
{
    // MakeMatch is given the entries in the reverse of the order passed here, so callers can
    // always name the upper entry first.
    return controller.MakeMatch(second, first);
}

// The leaves come back in the order of `names`, so callers index them by position in the list.
QList<PlayerNode *> AddAll(Controller &controller, const QStringList &names)
{
    QList<PlayerNode *> leaves;
    for (const QString &name : names)
        leaves.append(AddPlayer(controller, name));
    return leaves;
}

// Holds the three matches by their role, so each scenario can decide them one by one.
struct FourPlayers
{
    MatchNode *upper;
    MatchNode *lower;
    MatchNode *final;
};

// Ann-Bob and Cy-Dan, then the final of their winners.
FourPlayers BuildFour(Controller &controller)
{
    const auto p = AddAll(controller, {"Ann", "Bob", "Cy", "Dan"});
    FourPlayers four;
    four.upper = Join(controller, p[0], p[1]);
    four.lower = Join(controller, p[2], p[3]);
    // The final takes the result nodes of the two first-round matches as its entries, so whoever
    // wins those fills its slots.
    four.final = Join(controller, &four.upper->result, &four.lower->result);
    return four;
}

// Each scenario name is also the prefix of its golden file's name. An unknown name fails the
// QCOMPARE in the last branch, which also leaves "empty" as a bracket with no players.
void Build(Controller &controller, const QString &scenario)
{
    if (scenario == "pair" || scenario == "pair_winner") {
        const auto p = AddAll(controller, {"Ann", "Bob"});
        MatchNode *match = Join(controller, p[0], p[1]);
        // Entry 0 of the only match wins, giving the winner variant of the same two-player
        // bracket.
        if (scenario == "pair_winner")
            controller.SetWinner(match, 0);
    } else if (scenario == "unmatched") {
        AddAll(controller, {"Ann", "Bob", "Cy"});
    } else if (scenario == "decided") {
        const FourPlayers four = BuildFour(controller);
        controller.SetWinner(four.upper, 0);
        controller.SetWinner(four.lower, 1);
        controller.SetWinner(four.final, 1);
    } else if (scenario == "double") {
        // Double elimination, the first round decided: its losers meet.
        const FourPlayers four = BuildFour(controller);
        controller.SetFormat(TournamentFormat::DoubleElimination);
        controller.SetWinner(four.upper, 0);
        controller.SetWinner(four.lower, 1);
    } else if (scenario == "third") {
        // A third-place match, the semifinals decided: their losers meet.
        const FourPlayers four = BuildFour(controller);
        controller.SetFormat(TournamentFormat::ThirdPlace);
        controller.SetWinner(four.upper, 0);
        controller.SetWinner(four.lower, 1);
    } else if (scenario == "scored") {
        // The first round decided by scores, the final by hand.
        const FourPlayers four = BuildFour(controller);
        // Only the scores decide these two matches. The final has no score, so its winner is set
        // directly.
        controller.SetScore(four.upper, 3, 1);
        controller.SetScore(four.lower, 0, 2);
        controller.SetWinner(four.final, 1);
    } else if (scenario == "open") {
        // Cy-Dan is the second first-round match; its winner meets Eve.
        const auto p = AddAll(controller, {"Ann", "Bob", "Cy", "Dan", "Eve"});
        Join(controller, p[0], p[1]);
        MatchNode *second = Join(controller, p[2], p[3]);
        Join(controller, &second->result, p[4]);
    } else if (scenario == "exact") {
        // Twenty characters, the width of each column in the order header checked in
        // orderWithoutScoresIsUnchanged.
        const auto p = AddAll(controller, {"ABCDEFGHIJKLMNOPQRST", "Bob"});
        Join(controller, p[0], p[1]);
    } else if (scenario == "wide") {
        // Names of 25 and 30 characters, both wider than a 20-column cell, test how over-long
        // names are laid out.
        const auto p = AddAll(controller, {"Abcdefghijklmnopqrstuvwxy", "Zyxwvutsrqponmlkjihgfedcbazyxw"});
        Join(controller, p[0], p[1]);
    } else if (scenario == "long_names") {
        // Names of eight columns: the winner column of the first round is
        // as wide as the gap to the second round's lines.
        QStringList names;
        for (int i = 1; i <= 8; ++i)
            names << QStringLiteral("Player %1").arg(i);
        const auto p = AddAll(controller, names);
        QList<MatchNode *> first;
        // Pairs 1-2, 3-4, 5-6 and 7-8 make the four first-round matches. The next two lines build
        // the two semifinals from their results and then the final.
        for (int i = 0; i < 8; i += 2)
            first << Join(controller, p[i], p[i + 1]);
        MatchNode *upper = Join(controller, &first[0]->result, &first[1]->result);
        MatchNode *lower = Join(controller, &first[2]->result, &first[3]->result);
        Join(controller, &upper->result, &lower->result);
        // Only the first round gets winners, so the semifinals and the final stay open.
        for (MatchNode *match : first)
            controller.SetWinner(match, 0);
    } else if (scenario == "wide_range_starts") {
        // The first characters of the CJK and Hangul ranges, two columns each.
        const auto p = AddAll(controller, {QString::fromUtf8("一"), QString::fromUtf8("가")});
        Join(controller, p[0], p[1]);
    } else if (scenario == "chinese_winner") {
        const auto p = AddAll(controller, {QString::fromUtf8("王小明"), "Bob"});
        controller.SetWinner(Join(controller, p[0], p[1]), 0);
    } else {
        // A failing QCOMPARE returns from this helper alone. The caller goes on with an empty
        // bracket, and the golden comparison then fails as well.
        QCOMPARE(scenario, QStringLiteral("empty"));
    }
}

// 'b' picks the bracket drawing and 'o' the playing order. Any other character, 'r' in the data
// rows, picks the results.
bool Export(Controller &controller, char kind, const QString &fileName)
{
    switch (kind) {
    case 'b':
        return controller.ExportBracketsText(fileName);
    case 'o':
        return controller.ExportOrderText(fileName);
    default:
        return controller.ExportResultText(fileName);
    }
}

// Numbered players with names filled out to nameLength, arranged in order,
// the first entry of every match winning.
void BuildArranged(Controller &controller, int players, int nameLength)
{
    // leftJustified pads with dots up to nameLength and never cuts a name short. With nameLength
    // 0, "Player 1" stays as it is.
    for (int i = 1; i <= players; ++i)
        AddPlayer(controller, QStringLiteral("Player %1").arg(i).leftJustified(nameLength, QLatin1Char('.')));
    controller.ArrangeBrackets(false);
    // The loop runs over a copy, so any changes SetWinner makes to controller.matches cannot
    // disturb it.
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches)
        controller.SetWinner(match, 0);
}

} // namespace

class TestTextExport : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other test.
    void initTestCase() { TestSupport::IsolateProgram(); }

    // The golden files hold what a fixed-pitch viewer must show: UTF-8 text,
    // two columns per Chinese character and per line-drawing cell.
    void exportMatchesGoldenFile_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<char>("kind");
        QTest::addColumn<bool>("gbk");

        QTest::newRow("two players, no winner: bracket") << "pair" << 'b' << false;
        QTest::newRow("two players, no winner: order") << "pair" << 'o' << false;
        QTest::newRow("two players, winner: bracket") << "pair_winner" << 'b' << false;
        QTest::newRow("two players, winner: result") << "pair_winner" << 'r' << false;
        QTest::newRow("no players: bracket") << "empty" << 'b' << false;
        QTest::newRow("no players: order") << "empty" << 'o' << false;
        QTest::newRow("no players: result") << "empty" << 'r' << false;
        QTest::newRow("no matches: bracket") << "unmatched" << 'b' << false;
        QTest::newRow("no matches: order") << "unmatched" << 'o' << false;
        QTest::newRow("no matches: result") << "unmatched" << 'r' << false;
        QTest::newRow("decided four: bracket") << "decided" << 'b' << false;
        QTest::newRow("decided four: order") << "decided" << 'o' << false;
        QTest::newRow("decided four: result") << "decided" << 'r' << false;
        QTest::newRow("scores: order") << "scored" << 'o' << false;
        QTest::newRow("double elimination: order") << "double" << 'o' << false;
        QTest::newRow("double elimination: bracket") << "double" << 'b' << false;
        QTest::newRow("third place: bracket") << "third" << 'b' << false;
        QTest::newRow("open entry from match 2: bracket") << "open" << 'b' << false;
        QTest::newRow("open entry from match 2: order") << "open" << 'o' << false;
        QTest::newRow("name exactly W wide: order") << "exact" << 'o' << false;
        QTest::newRow("names of 25 and 30: bracket") << "wide" << 'b' << false;
        QTest::newRow("names of 25 and 30: order") << "wide" << 'o' << false;
        QTest::newRow("names of 25 and 30: result") << "wide" << 'r' << false;
        QTest::newRow("long names, first round decided: bracket") << "long_names" << 'b' << false;
        QTest::newRow("chinese winner: bracket") << "chinese_winner" << 'b' << false;
        QTest::newRow("chinese winner: order") << "chinese_winner" << 'o' << false;
        QTest::newRow("chinese winner: result") << "chinese_winner" << 'r' << false;
        QTest::newRow("first wide characters: order") << "wide_range_starts" << 'o' << false;
        // Under a GBK locale the files are written in GBK; the expected bytes
        // are the UTF-8 golden files converted with iconv.
        QTest::newRow("GBK locale, chinese winner: bracket") << "chinese_winner" << 'b' << true;
        QTest::newRow("GBK locale, chinese winner: order") << "chinese_winner" << 'o' << true;
        QTest::newRow("GBK locale, chinese winner: result") << "chinese_winner" << 'r' << true;
        QTest::newRow("GBK locale, decided four: bracket") << "decided" << 'b' << true;
    }

    void exportMatchesGoldenFile()
    {
        QFETCH(QString, scenario);
        QFETCH(char, kind);
        QFETCH(bool, gbk);

        // A full window is built here only to get its controller.
        MainWindow window;
        Controller &controller = *window.controller;
        Build(controller, scenario);

        QTemporaryDir dir;
        const QString fileName = dir.filePath("export.txt");
        bool exported = false;
        if (gbk) {
            // The GBK locale lasts only for this block, so only the export inside it runs under
            // GBK.
            GbkLocale locale;
            if (!locale.Active())
                QSKIP("No zh_CN.GBK locale, and none could be made with localedef.");
            // The local code set must report GBK, so that a mismatch shows up as a wrong encoding
            // and not as a confusing byte difference.
            QCOMPARE(LocalEncoding::CodeSet(), QByteArray("GBK"));
            exported = Export(controller, kind, fileName);
        } else {
            exported = Export(controller, kind, fileName);
        }
        QVERIFY(exported);

        // For example, scenario "decided", kind 'b' and gbk give
        // ".../textexport/gbk/decided_b.txt". Scenario "pair" with kind 'o' gives
        // ".../textexport/pair_o.txt".
        const QString golden = QStringLiteral(LUMORA_TEST_DATA "/textexport/%1%2_%3.txt")
                                   .arg(gbk ? QStringLiteral("gbk/") : QString(), scenario)
                                   .arg(kind);
        const QByteArray expected = ReadAll(golden);
        // An empty read means the golden file is missing or empty; the path is printed with the
        // failure.
        QVERIFY2(!expected.isEmpty(), qPrintable(golden));
        const QByteArray actual = ReadAll(fileName);
        if (actual != expected)
            qWarning().noquote() << "\n" << QString::fromUtf8(actual);
        QCOMPARE(actual, expected);
    }

    // The score column comes with the first score and goes with the last:
    // a bracket whose scores were all cleared exports as one that never had any.
    void orderWithoutScoresIsUnchanged()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        Build(controller, QStringLiteral("decided"));
        QTemporaryDir dir;
        const QString fileName = dir.filePath("export.txt");
        // The final is the last match BuildFour makes.
        MatchNode *final = controller.matches.last();
        // One score is enough to add the Score column. Every header column is 20 characters, name
        // padded with spaces.
        controller.SetScore(final, 1, 4);
        QVERIFY(controller.ExportOrderText(fileName));
        QVERIFY(ReadAll(fileName).startsWith("Round               Level               Player 1            "
                                             "Player 2            Score               \n"));
        // Once its only score is cleared, the export must match the score-free golden file byte
        // for byte.
        controller.ClearScore(final);
        QVERIFY(controller.ExportOrderText(fileName));
        QCOMPARE(ReadAll(fileName), ReadAll(QStringLiteral(LUMORA_TEST_DATA "/textexport/decided_o.txt")));
    }

    void exportReplacesAnExistingFile()
    {
        MainWindow window;
        Build(*window.controller, "pair");
        QTemporaryDir dir;
        const QString fileName = dir.filePath("export.txt");
        QFile old(fileName);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is filled with 1000 bytes, so any leftover bytes would show if the export
        // did not replace the whole file.
        old.write(QByteArray(1000, 'x'));
        old.close();

        QVERIFY(window.controller->ExportOrderText(fileName));
        QCOMPARE(ReadAll(fileName), ReadAll(LUMORA_TEST_DATA "/textexport/pair_o.txt"));
    }

    // A winner that is no longer one of its match's entries (the lower match
    // changed behind the drawing's back) is dropped, not written.
    void bracketExportClearsStaleWinners()
    {
        MainWindow window;
        Controller &controller = *window.controller;
        const FourPlayers four = BuildFour(controller);
        controller.SetWinner(four.upper, 0);
        controller.SetWinner(four.lower, 1);
        controller.SetWinner(four.final, 1);
        // The lower match's result now names another entry, so the final's recorded winner no
        // longer comes from any of its entries.
        four.lower->result.info = four.lower->player1->info;

        QTemporaryDir dir;
        const QString fileName = dir.filePath("export.txt");
        QVERIFY(controller.ExportBracketsText(fileName));

        // The export cleared the final's stale winner in the model itself. The upper match, still
        // consistent, keeps its winner.
        QCOMPARE(four.final->result.info, nullptr);
        QCOMPARE(four.upper->result.info, four.upper->player1->info);
        const QStringList rows = QString::fromUtf8(ReadAll(fileName)).split('\n');
        // Rows are split on '\n' and picked by index. value() returns an empty string when a row
        // is missing, so a short file fails the comparison instead of crashing.
        QCOMPARE(rows.value(3), QString(26, ' ') + QString::fromUtf8("├─") + QString(2, ' '));
        QCOMPARE(rows.value(5), QString(12, ' ') + QString::fromUtf8("├─ Cy   ──────┘ ") + QString(2, ' '));
    }

    void unwritableFileFails_data()
    {
        QTest::addColumn<char>("kind");
        QTest::newRow("bracket") << 'b';
        QTest::newRow("order") << 'o';
        QTest::newRow("result") << 'r';
    }

    void unwritableFileFails()
    {
        QFETCH(char, kind);
        MainWindow window;
        Build(*window.controller, "decided");
        QTemporaryDir dir;
        // The "missing" folder does not exist, so the file cannot be created.
        const QString fileName = dir.filePath("missing/export.txt");

        QVERIFY(!Export(*window.controller, kind, fileName));
        QVERIFY(!QFileInfo::exists(fileName));
        // The failure is reported only through the return value; the export puts nothing in the
        // prompt log.
        QVERIFY(Prompt::Log().isEmpty());
    }

    // A full disk shows only once the written bytes leave the file's buffer
    // (up to 16 KB): a small file fails inside the final flush, a big one
    // part-way. Either way the earlier export stays as it was.
    void writeThatBreaksOffKeepsEarlierFile_data()
    {
        QTest::addColumn<char>("kind");
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("big");
        QTest::newRow("small bracket") << 'b' << 4 << 0 << false;
        QTest::newRow("small order") << 'o' << 4 << 0 << false;
        QTest::newRow("small result") << 'r' << 4 << 0 << false;
        QTest::newRow("big bracket") << 'b' << 100 << 100 << true;
        QTest::newRow("big order") << 'o' << 100 << 100 << true;
        QTest::newRow("big result") << 'r' << 100 << 100 << true;
    }

    void writeThatBreaksOffKeepsEarlierFile()
    {
        QFETCH(char, kind);
        QFETCH(int, players);
        QFETCH(int, nameLength);
        QFETCH(bool, big);
        MainWindow window;
        Controller &controller = *window.controller;
        BuildArranged(controller, players, nameLength);
        QTemporaryDir dir;
        const QString fileName = dir.filePath("export.txt");
        QVERIFY(Export(controller, kind, fileName));
        const qint64 size = QFileInfo(fileName).size();
        QCOMPARE(size > 16 * 1024, big);
        const QByteArray earlier("earlier export\n");
        // These contents stand in for the earlier export, which the failed export must leave as it
        // was.
        QVERIFY(WriteAll(fileName, earlier));

        bool exported = true;
        {
            // Caps file size at half of the full export, for example 10,000 bytes for a
            // 20,000-byte export. The cap is lifted when the block ends, before the file is read
            // back.
            FileSizeLimit limit(rlim_t(size / 2));
            QVERIFY(limit.Active());
            exported = Export(controller, kind, fileName);
        }
        QVERIFY(!exported);
        QCOMPARE(ReadAll(fileName), earlier);
        // The folder holds only export.txt: the failed export left no other file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList("export.txt"));
    }

    // GBK holds the line-drawing characters as two-byte codes, so the bracket
    // keeps its columns in the local encoding.
    // A chain of rounds draws a text as wide as it is tall: one of 12,000
    // rounds would take more than a gigabyte. It is refused with the reason
    // before the file is touched; the earlier file stays.
    void bracketTooLargeIsRefused()
    {
        QTemporaryDir folder;
        const QString chain = folder.filePath(QStringLiteral("chain.lmr"));
        // Writes a document whose bracket is a chain of 12,000 rounds.
        QVERIFY(WriteChainDocument(chain, 12000));
        ModelCheck::Fixture f;
        QVERIFY(f.controller->LoadDocument(chain));
        const QString fileName = folder.filePath(QStringLiteral("chain_b.txt"));
        QVERIFY(WriteAll(fileName, "earlier"));

        QString error;
        // Calls TextExport directly, rather than through the controller, to get the refusal's
        // reason as text.
        QVERIFY(!TextExport::Brackets(*f.controller, fileName, &error));
        QVERIFY2(error.contains(QStringLiteral("at most 1024 MB")), qPrintable(error));
        QCOMPARE(ReadAll(fileName), QByteArray("earlier"));
        // Only the document and the earlier file exist, so nothing was created for the refused
        // export.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"chain.lmr", "chain_b.txt"}));
    }

    void gbkConverterHasTheLineCodes()
    {
        // ConverterName turns the code set "GBK" into a converter name that QStringEncoder
        // accepts.
        QStringEncoder encoder(LocalEncoding::ConverterName("GBK").constData());
        QVERIFY(encoder.isValid());
        // The five line-drawing characters must encode to ten bytes, two for each.
        QCOMPARE(QByteArray(encoder.encode(QString::fromUtf8("─│┐├┘"))),
                 QByteArray::fromHex("a9a4a9a6a9b4a9c0a9bc"));
    }
};

// QTEST_MAIN provides main and the application object under which the MainWindow tests run.
QTEST_MAIN(TestTextExport)
#include "tst_textexport.moc"
