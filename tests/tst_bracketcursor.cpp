#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

#include "model/node.h"
#include "scene/bracketcursor.h"

namespace {

// A player's position by its name; a match's result by the names on its
// first and last rows, "A..D".
QString Label(const PlayerNode *position)
{
    if (!position->match)
        return position->info->name;
    return position->FirstLeaf()->info->name + QStringLiteral("..") + position->LastLeaf()->info->name;
}

// A bracket of nodes alone: players one a row, in the order named, then the
// matches, each "first-second" by the labels of its entries, in the order
// made.
class Bracket
{
public:
    Bracket(const QString &players, const QString &matches)
    {
        for (const QString &name : players.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            auto record = std::make_unique<PlayerInfo>();
            record->index = int(records.size());
            record->serial = record->index;
            record->name = name;
            auto leaf = std::make_unique<PlayerNode>();
            leaf->info = record.get();
            leaves << leaf.get();
            records.push_back(std::move(record));
            leafNodes.push_back(std::move(leaf));
        }
        for (const QString &pair : matches.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList entries = pair.split(QLatin1Char('-'));
            Join(Find(entries.at(0)), Find(entries.at(1)));
        }
    }
    ~Bracket()
    {
        // The highest match goes first, while its entries are alive.
        while (!made.empty())
            made.pop_back();
    }
    Bracket(const Bracket &) = delete;
    Bracket &operator=(const Bracket &) = delete;

    // The position with the label: a player's, or a match's result.
    PlayerNode *Find(const QString &label)
    {
        for (PlayerNode *leaf : std::as_const(leaves)) {
            if (Label(leaf) == label)
                return leaf;
        }
        for (const auto &match : made) {
            if (Label(&match->result) == label)
                return &match->result;
        }
        return nullptr;
    }
    void Join(PlayerNode *first, PlayerNode *second)
    {
        made.push_back(std::make_unique<MatchNode>(first, second));
    }
    // Takes the last match made apart; gives its entries.
    std::pair<PlayerNode *, PlayerNode *> TakeApartLast()
    {
        const std::pair<PlayerNode *, PlayerNode *> entries{made.back()->player1, made.back()->player2};
        made.pop_back();
        return entries;
    }

    QList<PlayerNode *> leaves;

private:
    std::vector<std::unique_ptr<PlayerInfo>> records;
    std::vector<std::unique_ptr<PlayerNode>> leafNodes;
    std::vector<std::unique_ptr<MatchNode>> made;
};

// Rows A to E; A..B and C..D meet in A..D, which meets E in A..E.
constexpr const char *Players = "A B C D E";
constexpr const char *Meeting = "A-B C-D A..B-C..D A..D-E";
// A..B is stretched to meet C..E, a match of a round more, in column 2;
// column 1 holds C..D alone, on row 2.
constexpr const char *Stretched = "A-B C-D C..D-E A..B-C..E";

} // namespace

// The keyboard's cursor alone: no window, scene or controller.
class TestBracketCursor : public QObject
{
    Q_OBJECT
private slots:
    void readingOrder_data()
    {
        QTest::addColumn<QString>("players");
        QTest::addColumn<QString>("matches");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("none") << "" << "" << QStringList();
        QTest::newRow("players alone") << "A B C" << "" << QStringList({"A", "B", "C"});
        QTest::newRow("rounds") << Players << Meeting
                                << QStringList({"A", "B", "C", "D", "E", "A..B", "C..D", "A..D", "A..E"});
        QTest::newRow("a stretched match") << Players << Stretched
                                           << QStringList({"A", "B", "C", "D", "E", "C..D", "A..B", "C..E", "A..E"});
    }
    void readingOrder()
    {
        QFETCH(QString, players);
        QFETCH(QString, matches);
        QFETCH(QStringList, order);
        Bracket bracket(players, matches);
        BracketCursor cursor;
        cursor.Read(bracket.leaves);
        QStringList read;
        for (qsizetype i = 0; i < cursor.Count(); ++i) {
            read << Label(cursor.At(i));
            QCOMPARE(cursor.IndexOf(cursor.At(i)), i);
        }
        QCOMPARE(read, order);
    }

    // Moves by letter: N next, P previous, U D L R the arrows; Right leaves
    // the entry it came from for Left to come back to, as the view does.
    void moves_data()
    {
        QTest::addColumn<QString>("matches");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("to");
        QTest::newRow("next") << Meeting << "A" << "N" << "B";
        QTest::newRow("next into the next column") << Meeting << "E" << "N" << "A..B";
        QTest::newRow("next round to the first") << Meeting << "A..E" << "N" << "A";
        QTest::newRow("previous round to the last") << Meeting << "A" << "P" << "A..E";
        QTest::newRow("up stays at the column's top") << Meeting << "A" << "U" << "A";
        QTest::newRow("up from the second row") << Meeting << "B" << "U" << "A";
        QTest::newRow("up from the last row") << Meeting << "E" << "U" << "D";
        QTest::newRow("down stays at the column's end") << Meeting << "E" << "D" << "E";
        QTest::newRow("down from the first row") << Meeting << "A" << "D" << "B";
        QTest::newRow("up stays at the top of a column of results") << Meeting << "A..B" << "U" << "A..B";
        QTest::newRow("down stays at the end of a column of results") << Meeting << "C..D" << "D" << "C..D";
        QTest::newRow("down over rows between") << Stretched << "A..B" << "D" << "C..E";
        QTest::newRow("up over rows between") << Stretched << "C..E" << "U" << "A..B";
        QTest::newRow("a column alone") << Stretched << "C..D" << "UD" << "C..D";
        QTest::newRow("right to the match") << Meeting << "B" << "R" << "A..B";
        QTest::newRow("right across a stretched column") << Meeting << "E" << "R" << "A..E";
        QTest::newRow("right of the winner stays") << Meeting << "A..E" << "R" << "A..E";
        QTest::newRow("left to the first entry") << Meeting << "A..D" << "L" << "A..B";
        QTest::newRow("left back to the second entry") << Meeting << "D" << "RL" << "D";
        QTest::newRow("left back across columns") << Meeting << "E" << "RL" << "E";
        QTest::newRow("left of a player stays") << Meeting << "B" << "L" << "B";
    }
    void moves()
    {
        QFETCH(QString, matches);
        QFETCH(QString, from);
        QFETCH(QString, moves);
        QFETCH(QString, to);
        Bracket bracket(QString::fromLatin1(Players), matches);
        BracketCursor cursor;
        cursor.Read(bracket.leaves);
        PlayerNode *at = bracket.Find(from);
        QVERIFY(at);
        const PlayerNode *cameFrom = nullptr;
        for (QChar move : moves) {
            const qsizetype index = cursor.IndexOf(at);
            switch (move.toLatin1()) {
            case 'N': at = cursor.At(cursor.Next(index)); break;
            case 'P': at = cursor.At(cursor.Previous(index)); break;
            case 'U': at = cursor.At(cursor.Up(index)); break;
            case 'D': at = cursor.At(cursor.Down(index)); break;
            case 'R': cameFrom = at; at = BracketCursor::Right(at); break;
            case 'L': at = BracketCursor::Left(at, cameFrom); break;
            default: QFAIL("unknown move");
            }
        }
        QCOMPARE(Label(at), to);
    }

    // Where the focus goes when its position is gone: the position on the
    // place (column and first row) it had, else the next below, else the
    // column's last, else the same in the columns to the left.
    void nearest_data()
    {
        QTest::addColumn<QString>("matches");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("nearest");
        QTest::newRow("on its place") << Meeting << 0 << 2 << "C";
        QTest::newRow("the next below") << Meeting << 1 << 1 << "C..D";
        QTest::newRow("the column's last") << Meeting << 0 << 9 << "E";
        QTest::newRow("above the only one") << Stretched << 1 << 0 << "C..D";
        QTest::newRow("past the last column") << Meeting << 5 << 0 << "A..E";
        QTest::newRow("a column that is not there") << "" << 3 << 3 << "D";
    }
    void nearest()
    {
        QFETCH(QString, matches);
        QFETCH(int, level);
        QFETCH(int, row);
        QFETCH(QString, nearest);
        Bracket bracket(QString::fromLatin1(Players), matches);
        BracketCursor cursor;
        cursor.Read(bracket.leaves);
        QCOMPARE(Label(cursor.At(cursor.Nearest(level, row))), nearest);
    }

    void nearestWithoutPositions()
    {
        BracketCursor cursor;
        cursor.Read({});
        QCOMPARE(cursor.Count(), 0);
        QCOMPARE(cursor.Nearest(0, 0), qsizetype(-1));
    }

    // A match taken apart and made again, as undo does, has a new node but
    // the same key: each read finds by key what it read, and only that.
    void aPositionBroughtBackIsFoundByItsKey()
    {
        Bracket bracket(QString::fromLatin1(Players), QString::fromLatin1(Meeting));
        BracketCursor cursor;
        cursor.Read(bracket.leaves);
        const PositionKey final = KeyOf(bracket.Find("A..E"));
        QCOMPARE(cursor.IndexOf(final), qsizetype(8));
        QCOMPARE(cursor.IndexOf(KeyOf(bracket.Find("C"))), qsizetype(2));

        const auto [first, second] = bracket.TakeApartLast();
        cursor.Read(bracket.leaves);
        QCOMPARE(cursor.IndexOf(final), qsizetype(-1));

        bracket.Join(first, second);
        cursor.Read(bracket.leaves);
        QCOMPARE(cursor.IndexOf(final), qsizetype(8));
        QCOMPARE(cursor.At(8), bracket.Find("A..E"));
    }
};

QTEST_APPLESS_MAIN(TestBracketCursor)
#include "tst_bracketcursor.moc"
