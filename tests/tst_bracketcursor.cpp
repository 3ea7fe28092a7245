#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

#include "model/derivedbracket.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "scene/bracketcursor.h"

Q_DECLARE_METATYPE(TournamentFormat::Format)

namespace {

// A player's position by its name; a match's result by the names on its
// first and last rows, "A..D". A derived match's result is "d" and its
// index, "d2"; a slot names its source, "loser of A..B" or "winner of d2".
QString Label(const PlayerNode *position, const DerivedBracket &derived)
{
    if (position->source) {
        const int k = derived.IndexOf(position->source);
        const QString source = k < 0 ? Label(&position->source->result, derived) : QStringLiteral("d%1").arg(k);
        return (position->sourceLoser ? QStringLiteral("loser of ") : QStringLiteral("winner of ")) + source;
    }
    if (position->derived)
        return QStringLiteral("d%1").arg(derived.IndexOf(position->match));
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

    // The position with the label: a player's, a match's result, or a
    // derived one.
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
        for (PlayerNode *slot : derived.Slots()) {
            if (Label(slot) == label)
                return slot;
        }
        for (MatchNode *match : derived.Matches()) {
            if (Label(&match->result) == label)
                return &match->result;
        }
        return nullptr;
    }
    QString Label(const PlayerNode *position) const { return ::Label(position, derived); }
    // The format's matches, derived from the last match made, which must be
    // the final, and placed below the players' rows.
    void Derive(TournamentFormat::Format format)
    {
        if (format == TournamentFormat::SingleElimination)
            return;
        const MatchNode *root = made.back().get();
        derived.Rebuild(TournamentFormat(format, root));
        derived.Place(int(leaves.size()), root->result.level, format);
    }
    // Reads the bracket with its derived positions.
    void Read(BracketCursor &cursor) { cursor.Read(leaves, derived.Slots()); }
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
    // Last, so that it goes first: its slots name matches of `made`.
    DerivedBracket derived;
};

// Rows A to E; A..B and C..D meet in A..D, which meets E in A..E.
constexpr const char *Players = "A B C D E";
constexpr const char *Meeting = "A-B C-D A..B-C..D A..D-E";
// A..B is stretched to meet C..E, a match of a round more, in column 2;
// column 1 holds C..D alone, on row 2.
constexpr const char *Stretched = "A-B C-D C..D-E A..B-C..E";
// Rows A to D; A..B and C..D meet in the final, A..D, whose two entries are
// matches, as a third place needs.
constexpr const char *FourPlayers = "A B C D";
constexpr const char *Semifinals = "A-B C-D A..B-C..D";

constexpr TournamentFormat::Format Single = TournamentFormat::SingleElimination;
constexpr TournamentFormat::Format ThirdPlace = TournamentFormat::ThirdPlace;
constexpr TournamentFormat::Format Double = TournamentFormat::DoubleElimination;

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
        QTest::addColumn<TournamentFormat::Format>("format");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("none") << "" << "" << Single << QStringList();
        QTest::newRow("players alone") << "A B C" << "" << Single << QStringList({"A", "B", "C"});
        QTest::newRow("rounds") << Players << Meeting << Single
                                << QStringList({"A", "B", "C", "D", "E", "A..B", "C..D", "A..D", "A..E"});
        QTest::newRow("a stretched match") << Players << Stretched << Single
                                           << QStringList({"A", "B", "C", "D", "E", "C..D", "A..B", "C..E", "A..E"});
        // The derived positions follow the user's in each column, as their
        // rows follow the players'.
        QTest::newRow("third place")
            << FourPlayers << Semifinals << ThirdPlace
            << QStringList({"A", "B", "C", "D", "A..B", "C..D", "loser of A..B", "loser of C..D", "A..D", "d0"});
        QTest::newRow("double elimination")
            << FourPlayers << Semifinals << Double
            << QStringList({"A", "B", "C", "D", "loser of A..B", "loser of C..D", "A..B", "C..D", "d0",
                            "loser of A..D", "A..D", "d1", "winner of A..D", "winner of d1", "loser of d2",
                            "winner of d2", "d2", "d3"});
    }
    void readingOrder()
    {
        QFETCH(QString, players);
        QFETCH(QString, matches);
        QFETCH(TournamentFormat::Format, format);
        QFETCH(QStringList, order);
        Bracket bracket(players, matches);
        bracket.Derive(format);
        BracketCursor cursor;
        bracket.Read(cursor);
        QStringList read;
        for (qsizetype i = 0; i < cursor.Count(); ++i) {
            read << bracket.Label(cursor.At(i));
            QCOMPARE(cursor.IndexOf(cursor.At(i)), i);
            QCOMPARE(cursor.IndexOf(BracketCursor::KeyOf(cursor.At(i))), i);
        }
        QCOMPARE(read, order);
    }

    // Moves by letter: N next, P previous, U D L R the arrows; Right leaves
    // the entry it came from for Left to come back to, as the view does.
    void moves_data()
    {
        QTest::addColumn<QString>("matches");
        QTest::addColumn<TournamentFormat::Format>("format");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("moves");
        QTest::addColumn<QString>("to");
        QTest::newRow("next") << Meeting << Single << "A" << "N" << "B";
        QTest::newRow("next into the next column") << Meeting << Single << "E" << "N" << "A..B";
        QTest::newRow("next round to the first") << Meeting << Single << "A..E" << "N" << "A";
        QTest::newRow("previous round to the last") << Meeting << Single << "A" << "P" << "A..E";
        QTest::newRow("up stays at the column's top") << Meeting << Single << "A" << "U" << "A";
        QTest::newRow("up from the second row") << Meeting << Single << "B" << "U" << "A";
        QTest::newRow("up from the last row") << Meeting << Single << "E" << "U" << "D";
        QTest::newRow("down stays at the column's end") << Meeting << Single << "E" << "D" << "E";
        QTest::newRow("down from the first row") << Meeting << Single << "A" << "D" << "B";
        QTest::newRow("up stays at the top of a column of results") << Meeting << Single << "A..B" << "U" << "A..B";
        QTest::newRow("down stays at the end of a column of results") << Meeting << Single << "C..D" << "D" << "C..D";
        QTest::newRow("down over rows between") << Stretched << Single << "A..B" << "D" << "C..E";
        QTest::newRow("up over rows between") << Stretched << Single << "C..E" << "U" << "A..B";
        QTest::newRow("a column alone") << Stretched << Single << "C..D" << "UD" << "C..D";
        QTest::newRow("right to the match") << Meeting << Single << "B" << "R" << "A..B";
        QTest::newRow("right across a stretched column") << Meeting << Single << "E" << "R" << "A..E";
        QTest::newRow("right of the winner stays") << Meeting << Single << "A..E" << "R" << "A..E";
        QTest::newRow("left to the first entry") << Meeting << Single << "A..D" << "L" << "A..B";
        QTest::newRow("left back to the second entry") << Meeting << Single << "D" << "RL" << "D";
        QTest::newRow("left back across columns") << Meeting << Single << "E" << "RL" << "E";
        QTest::newRow("left of a player stays") << Meeting << Single << "B" << "L" << "B";
        // Under double elimination the derived matches' positions follow the
        // user's in each column.
        QTest::newRow("down into the derived matches") << Meeting << Double << "E" << "D" << "loser of A..B";
        QTest::newRow("up out of the derived matches") << Meeting << Double << "loser of A..B" << "U" << "E";
        QTest::newRow("down from the final to the losers' final") << Meeting << Double << "A..E" << "D" << "d2";
        QTest::newRow("next after the user's results") << Meeting << Double << "C..D" << "N" << "d0";
        QTest::newRow("previous round to the last derived") << Meeting << Double << "A" << "P" << "d4";
        QTest::newRow("right from a slot to its match") << Meeting << Double << "loser of C..D" << "R" << "d0";
        QTest::newRow("left from a derived match to its first entry") << Meeting << Double << "d1" << "L" << "d0";
        QTest::newRow("right of the losers' champion stays") << Meeting << Double << "d2" << "R" << "d2";
    }
    void moves()
    {
        QFETCH(QString, matches);
        QFETCH(TournamentFormat::Format, format);
        QFETCH(QString, from);
        QFETCH(QString, moves);
        QFETCH(QString, to);
        Bracket bracket(QString::fromLatin1(Players), matches);
        bracket.Derive(format);
        BracketCursor cursor;
        bracket.Read(cursor);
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
        QCOMPARE(bracket.Label(at), to);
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
        QCOMPARE(bracket.Label(cursor.At(cursor.Nearest(level, row))), nearest);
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
