#include <QtTest>

#include <QBitArray>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>
#include <vector>

#include "model/bracketdraw.h"
#include "model/node.h"
#include "model/tournamentformat.h"

namespace {

using Format = TournamentFormat::Format;

// A winners' bracket of players P1..Pn in entry order, made of nodes alone.
class Bracket
{
public:
    explicit Bracket(int players)
    {
        for (int i = 0; i < players; ++i) {
            auto record = std::make_unique<PlayerInfo>();
            record->name = QStringLiteral("P%1").arg(i + 1);
            auto leaf = std::make_unique<PlayerNode>();
            leaf->info = record.get();
            records.push_back(std::move(record));
            leaves.push_back(std::move(leaf));
        }
    }
    ~Bracket()
    {
        // A match relevels its entries when it goes: the upper ones go first.
        while (!matches.empty())
            matches.pop_back();
    }
    Bracket(const Bracket &) = delete;
    Bracket &operator=(const Bracket &) = delete;

    // As Auto Arrange builds it, or Random Arrange with `random`.
    void Draw(const std::function<int()> &random = {})
    {
        std::vector<PlayerNode *> entries;
        for (const auto &leaf : leaves)
            entries.push_back(leaf.get());
        for (const BracketDraw::Pairing &pairing : BracketDraw::Make(int(leaves.size()), random))
            entries.push_back(&Join(entries.at(pairing.source), entries.at(pairing.target))->result);
    }
    // Neighbouring trees joined at random until one is left: any shape a
    // user may build by hand, stretched branches and all.
    void JoinAtRandom(QRandomGenerator &random)
    {
        std::vector<PlayerNode *> roots;
        for (const auto &leaf : leaves)
            roots.push_back(leaf.get());
        while (roots.size() > 1) {
            const auto at = random.bounded(int(roots.size()) - 1);
            roots.at(at) = &Join(roots.at(at), roots.at(at + 1))->result;
            roots.erase(roots.begin() + at + 1);
        }
    }
    const MatchNode *Root() const { return matches.empty() ? nullptr : matches.back().get(); }

    std::vector<std::unique_ptr<PlayerInfo>> records;

private:
    MatchNode *Join(PlayerNode *first, PlayerNode *second)
    {
        matches.push_back(std::make_unique<MatchNode>(first, second));
        return matches.back().get();
    }

    std::vector<std::unique_ptr<PlayerNode>> leaves;
    std::vector<std::unique_ptr<MatchNode>> matches;
};

// Winners' matches are W1, W2, ... as the order table numbers them; derived
// matches D1, D2, ... in their list's order. LW5 is the loser of W5, WD2 the
// winner of D2.
QString EntryText(const TournamentFormat &format, const TournamentFormat::Entry &entry)
{
    using Entry = TournamentFormat::Entry;
    switch (entry.kind) {
    case Entry::WinnersLoser:
        return QStringLiteral("LW%1").arg(format.WinnersMatches().indexOf(entry.match) + 1);
    case Entry::WinnersWinner:
        return QStringLiteral("WW%1").arg(format.WinnersMatches().indexOf(entry.match) + 1);
    case Entry::DerivedWinner:
        return QStringLiteral("WD%1").arg(entry.derived + 1);
    case Entry::DerivedLoser:
        return QStringLiteral("LD%1").arg(entry.derived + 1);
    }
    return {};
}

QStringList MatchTexts(const TournamentFormat &format)
{
    QStringList texts;
    for (const TournamentFormat::DerivedMatch &match : format.Matches()) {
        QString label;
        switch (match.bracket) {
        case TournamentFormat::Bracket::ThirdPlace:
            label = QStringLiteral("3rd");
            break;
        case TournamentFormat::Bracket::Losers:
            label = QStringLiteral("L%1").arg(match.round);
            break;
        case TournamentFormat::Bracket::GrandFinal:
            label = QStringLiteral("GF");
            break;
        case TournamentFormat::Bracket::GrandFinalReset:
            label = QStringLiteral("GF2");
            break;
        }
        QString text = label + QStringLiteral(": ") + EntryText(format, match.first) + QStringLiteral(" v ")
                       + EntryText(format, match.second);
        texts << (match.onlyIfSecondWon ? text + QStringLiteral(" if needed") : text);
    }
    return texts;
}

QString OrderText(const TournamentFormat &format)
{
    QStringList order;
    for (const TournamentFormat::Slot &slot : format.PlayingOrder()) {
        order << (slot.winners ? QStringLiteral("W%1").arg(format.WinnersMatches().indexOf(slot.winners) + 1)
                               : QStringLiteral("D%1").arg(slot.derived + 1));
    }
    return order.join(QLatin1Char(' '));
}

// Places as the format states them for a bracket of a power of two, best first.
QList<int> PowerOfTwoPlaces(Format format, int players)
{
    QList<int> places{1, 2};
    if (format == Format::DoubleElimination) {
        // 3 and 4, then each losers' round size twice, from the last round back.
        for (int size = 1; places.size() < players; size *= 2) {
            for (int twice = 0; twice < 2 && places.size() < players; ++twice)
                places += QList<int>(size, int(places.size()) + 1);
        }
        return places;
    }
    if (format == Format::ThirdPlace && players >= 4)
        places += {3, 4};
    else if (players >= 4)
        places += {3, 3};
    for (int size = 4; places.size() < players; size *= 2)
        places += QList<int>(size, size + 1);
    return places;
}

// How many losers' matches may be rematches, the first losers' round with
// one, and the losers' rounds in all. A match may be a rematch when some
// player who may come through one entry may have met before some player who
// may come through the other: exactly when one player may come through
// either (a drop may be anyone of its winners' match's tree, a winner
// anyone of its match's entries), since either then may have met the other
// on the way.
struct Rematches
{
    int count = 0;
    int earliest = 0;
    int rounds = 0;
};

Rematches PossibleRematches(const TournamentFormat &format, const Bracket &bracket)
{
    using Entry = TournamentFormat::Entry;
    QHash<const PlayerInfo *, int> bit;
    for (const auto &record : bracket.records)
        bit.insert(record.get(), int(bit.size()));
    const qsizetype n = bit.size();
    QHash<const MatchNode *, QBitArray> tree;
    for (const MatchNode *match : format.WinnersMatches()) {
        QBitArray players(n);
        for (const PlayerNode *entry : {match->player1, match->player2}) {
            if (entry->match)
                players |= tree.value(entry->match);
            else
                players.setBit(bit.value(entry->info));
        }
        tree.insert(match, players);
    }
    QList<QBitArray> derived;
    Rematches rematches;
    for (const TournamentFormat::DerivedMatch &match : format.Matches()) {
        const auto players = [&](const Entry &entry) {
            return entry.kind == Entry::WinnersLoser || entry.kind == Entry::WinnersWinner ? tree.value(entry.match)
                                                                                           : derived.at(entry.derived);
        };
        const QBitArray first = players(match.first);
        const QBitArray second = players(match.second);
        derived.append(first | second);
        if (match.bracket != TournamentFormat::Bracket::Losers)
            continue;
        rematches.rounds = std::max(rematches.rounds, match.round);
        if ((first & second).count(true) > 0) {
            ++rematches.count;
            if (rematches.earliest == 0)
                rematches.earliest = match.round;
        }
    }
    return rematches;
}

} // namespace

// The formats' own model: no window, scene or controller.
class TestTournamentFormat : public QObject
{
    Q_OBJECT
private slots:
    // Each format's derived matches (see EntryText) and the playing order of
    // all matches.
    void derivesTheFormatsMatches_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("matches");
        QTest::addColumn<QString>("order");
        QTest::addColumn<quint32>("seed");  // Random Arrange's; 0 for Auto Arrange

        const int third = int(Format::ThirdPlace);
        QTest::newRow("third place of 3: no semifinal pair") << third << 3 << QStringList() << "W1 W2" << 0u;
        QTest::newRow("third place of 4") << third << 4 << QStringList{"3rd: LW1 v LW2"} << "W1 W2 D1 W3" << 0u;
        QTest::newRow("third place of 5") << third << 5 << QStringList{"3rd: LW2 v LW3"} << "W1 W2 W3 D1 W4" << 0u;

        const int double_ = int(Format::DoubleElimination);
        QTest::newRow("double of 1: no bracket") << double_ << 1 << QStringList() << QString() << 0u;
        // Auto Arrange's brackets (see the draw's test): 4 players
        // W1 P1-P4, W2 P3-P2, W3 the final.
        QTest::newRow("double of 4") << double_ << 4
                           << QStringList{"L1: LW1 v LW2", "L2: WD1 v LW3", "GF: WW3 v WD2",
                                          "GF2: LD3 v WD3 if needed"}
                           << "W1 W2 D1 W3 D2 D3 D4" << 0u;
        // W1 P5-P4; W2 P1 v WW1, W3 P3-P2 (a bye); W4 the final. LW1 meets
        // LW3, not LW2, who may have just beaten them; LW2 waits a round.
        QTest::newRow("double of 5") << double_ << 5
                           << QStringList{"L1: LW1 v LW3", "L2: WD1 v LW2", "L3: WD2 v LW4", "GF: WW4 v WD3",
                                          "GF2: LD4 v WD4 if needed"}
                           << "W1 W2 W3 D1 D2 W4 D3 D4 D5" << 0u;
        // W1 P4-P5, W2 P6-P3; W3 P1 v WW1, W4 WW2 v P2; W5 the final. The
        // round-1 drops meet the round-2 drops of the other half.
        QTest::newRow("double of 6") << double_ << 6
                           << QStringList{"L1: LW1 v LW4", "L1: LW2 v LW3", "L2: WD1 v WD2", "L3: WD3 v LW5",
                                          "GF: WW5 v WD4", "GF2: LD5 v WD5 if needed"}
                           << "W1 W2 W3 W4 D1 D2 D3 W5 D4 D5 D6" << 0u;
        // W1 P1-P8, W2 P5-P4, W3 P3-P6, W4 P7-P2; W5 WW1 v WW2, W6 WW3 v WW4;
        // W7 the final: the standard bracket of eight.
        QTest::newRow("double of 8") << double_ << 8
                           << QStringList{"L1: LW1 v LW2", "L1: LW3 v LW4", "L2: WD1 v LW6", "L2: WD2 v LW5",
                                          "L3: WD3 v WD4", "L4: WD5 v LW7", "GF: WW7 v WD6",
                                          "GF2: LD7 v WD7 if needed"}
                           << "W1 W2 W3 W4 D1 D2 W5 W6 D3 D4 D5 W7 D6 D7 D8" << 0u;
        // Random Arrange's W1 and W2 (round 1), W3 WW1 v WW2 and W4 between
        // the two players who had byes; W5 the final. The round-1 losers meet
        // first, their survivor then meets the loser of the byes' match (whom
        // neither can have met), and the loser of W3 comes last.
        QTest::newRow("double of 6, the byes meet")
            << double_ << 6
            << QStringList{"L1: LW1 v LW2", "L2: WD1 v LW4", "L3: WD2 v LW3", "L4: WD3 v LW5", "GF: WW5 v WD4",
                           "GF2: LD5 v WD5 if needed"}
            << "W1 W2 D1 W3 W4 D2 D3 W5 D4 D5 D6" << 1003u;
        // Three round-1 matches (W1-W3) and four of round 2 (W4-W7), each
        // round-1 match feeding a different one: each round-1 loser meets
        // the loser of a round-2 match it did not feed, and LW6 waits.
        QTest::newRow("double of 11")
            << double_ << 11
            << QStringList{"L1: LW2 v LW5", "L1: LW3 v LW4", "L1: LW1 v LW7", "L2: WD1 v WD2", "L2: WD3 v LW6",
                           "L3: WD4 v LW8", "L3: WD5 v LW9", "L4: WD6 v WD7", "L5: WD8 v LW10", "GF: WW10 v WD9",
                           "GF2: LD10 v WD10 if needed"}
            << "W1 W2 W3 W4 W5 W6 W7 D1 D2 D3 D4 D5 W8 W9 D6 D7 D8 W10 D9 D10 D11" << 0u;
        // W1 P9-P8, W2 P5-P12, W3 P13-P4, W4 P11-P6, W5 P7-P10; W6 P1 v WW1,
        // W7 WW2 v WW3, W8 P3 v WW4, W9 WW5 v P2; W10 WW6 v WW7, W11 WW8 v
        // WW9; W12 the final. Five round-1 drops against four round-2 drops:
        // one match is enough first, between LW2 and LW3, who both come from
        // W7's tree; then each round-2 drop meets a round-1 survivor it did
        // not play.
        QTest::newRow("double of 13") << double_ << 13
                            << QStringList{"L1: LW2 v LW3", "L2: LW1 v LW9", "L2: WD1 v LW8", "L2: LW4 v LW7",
                                           "L2: LW5 v LW6", "L3: WD2 v WD3", "L3: WD4 v WD5", "L4: WD6 v LW10",
                                           "L4: WD7 v LW11", "L5: WD8 v WD9", "L6: WD10 v LW12", "GF: WW12 v WD11",
                                           "GF2: LD12 v WD12 if needed"}
                            << "W1 W2 W3 W4 W5 D1 W6 W7 W8 W9 D2 D3 D4 D5 D6 D7 W10 W11 D8 D9 D10 W12 D11 D12 D13"
                            << 0u;
    }
    void derivesTheFormatsMatches()
    {
        QFETCH(int, format);
        QFETCH(int, players);
        QFETCH(QStringList, matches);
        QFETCH(QString, order);
        QFETCH(quint32, seed);

        Bracket bracket(players);
        QRandomGenerator random(seed);
        bracket.Draw(seed ? std::function<int()>([&random] { return int(random.bounded(RAND_MAX)); })
                          : std::function<int()>());
        const TournamentFormat derivation(Format(format), bracket.Root());
        QCOMPARE(MatchTexts(derivation), matches);
        QCOMPARE(OrderText(derivation), order);
    }

    // Possible rematches in the losers' bracket of Auto Arrange's brackets,
    // against those of a widely used open-source bracket library
    // (brackets-manager 1.11.1 with brackets-memory-db, a stage of type
    // double_elimination seeded P1..Pn in order, padded with byes to a power
    // of two, its default orders), measured alike: the peer's losers'
    // matches found by playing its stage through. Fewer or as many may be
    // rematches here, and the first comes no more rounds before the losers'
    // final: the peer's rounds of byes alone, which a bracket of a size
    // between powers of two begins with, count in its numbers, not here.
    // Every size from 4 to 1,024 was measured so; beyond 128 players the
    // peer has no orders of its own.
    void avoidsRematches_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("earliest");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<int>("peerCount");
        QTest::addColumn<int>("peerEarliest");
        QTest::addColumn<int>("peerRounds");
        QTest::newRow("5") << 5 << 2 << 2 << 3 << 2 << 3 << 4;
        QTest::newRow("13") << 13 << 4 << 4 << 6 << 4 << 3 << 6;
        QTest::newRow("16") << 16 << 4 << 4 << 6 << 4 << 3 << 6;
        QTest::newRow("17") << 17 << 5 << 4 << 7 << 5 << 5 << 8;
        QTest::newRow("20") << 20 << 5 << 4 << 7 << 6 << 5 << 8;
        QTest::newRow("32") << 32 << 6 << 5 << 8 << 6 << 5 << 8;
        QTest::newRow("33") << 33 << 6 << 6 << 9 << 9 << 6 << 10;
        QTest::newRow("64") << 64 << 6 << 7 << 10 << 10 << 6 << 10;
        QTest::newRow("81") << 81 << 10 << 7 << 11 << 10 << 7 << 12;
        QTest::newRow("101") << 101 << 10 << 8 << 12 << 10 << 7 << 12;
        QTest::newRow("120") << 120 << 10 << 8 << 12 << 10 << 7 << 12;
        QTest::newRow("128") << 128 << 10 << 8 << 12 << 10 << 7 << 12;
    }
    void avoidsRematches()
    {
        QFETCH(int, players);
        QFETCH(int, count);
        QFETCH(int, earliest);
        QFETCH(int, rounds);
        QFETCH(int, peerCount);
        QFETCH(int, peerEarliest);
        QFETCH(int, peerRounds);

        Bracket bracket(players);
        bracket.Draw();
        const Rematches measured =
            PossibleRematches(TournamentFormat(Format::DoubleElimination, bracket.Root()), bracket);
        QCOMPARE(measured.count, count);
        QCOMPARE(measured.earliest, earliest);
        QCOMPARE(measured.rounds, rounds);
        QVERIFY(count <= peerCount);
        QVERIFY(rounds - earliest <= peerRounds - peerEarliest);
    }

    // Derived entries follow the winners' bracket, and a derived winner who
    // is no longer an entry's player stops counting.
    void followsTheWinnersBracket()
    {
        Bracket bracket(4);
        bracket.Draw();  // W1 P1-P4, W2 P3-P2, W3 the final
        const TournamentFormat format(Format::DoubleElimination, bracket.Root());
        const QList<const MatchNode *> &winners = format.WinnersMatches();
        const auto player = [&bracket](int number) { return bracket.records.at(number - 1).get(); };
        // The test's own bracket: its matches may be changed.
        const auto setWinner = [](const MatchNode *match, int choice) {
            const_cast<MatchNode *>(match)->SetWinner(choice);
        };

        TournamentFormat::Standing standing = format.Resolve({});
        QCOMPARE(standing.matches.at(0).first, nullptr);
        QVERIFY(standing.places.isEmpty());

        setWinner(winners.at(0), 0);  // P1 beats P4
        setWinner(winners.at(1), 1);  // P2 beats P3
        standing = format.Resolve({player(4)});
        QCOMPARE(standing.matches.at(0).first, player(4));
        QCOMPARE(standing.matches.at(0).second, player(3));
        QCOMPARE(standing.matches.at(0).winner, player(4));
        QCOMPARE(standing.places.value(player(3)), 4);

        setWinner(winners.at(0), 1);  // now P4 beats P1: P4 no longer plays L1
        standing = format.Resolve({player(4)});
        QCOMPARE(standing.matches.at(0).first, player(1));
        QCOMPARE(standing.matches.at(0).winner, nullptr);
        QVERIFY(standing.places.isEmpty());

        // The second grand final waits for the first, and goes when the
        // winners' champion wins it.
        setWinner(winners.at(2), 0);  // P4 beats P2
        const QList<const PlayerInfo *> derived{player(1), player(1), player(4)};
        standing = format.Resolve(derived);
        QCOMPARE(standing.matches.at(2).second, player(1));
        QVERIFY(standing.matches.at(3).skipped);
        QCOMPARE(standing.places.value(player(4)), 1);
        QCOMPARE(standing.places.value(player(1)), 2);
        QCOMPARE(standing.places.value(player(2)), 3);
        QCOMPARE(standing.places.value(player(3)), 4);
    }

    void playedToTheEnd_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("drawn");  // as Random Arrange builds it, or any shape

        for (int players = 2; players <= 64; ++players) {
            for (const bool drawn : {true, false}) {
                const char *shape = drawn ? "drawn" : "any shape";
                QTest::addRow("single, %d, %s", players, shape) << int(Format::SingleElimination) << players << drawn;
                QTest::addRow("third place, %d, %s", players, shape) << int(Format::ThirdPlace) << players << drawn;
                QTest::addRow("double, %d, %s", players, shape) << int(Format::DoubleElimination) << players << drawn;
            }
        }
    }
    // Random winners, in playing order, to the end: everybody but the
    // champion loses as often as the format allows, and the places follow
    // from who went out when.
    void playedToTheEnd()
    {
        QFETCH(int, format);
        QFETCH(int, players);
        QFETCH(bool, drawn);

        QRandomGenerator random(quint32(players * 8 + format * 2 + int(drawn)));
        Bracket bracket(players);
        if (drawn)
            bracket.Draw([&random] { return int(random.bounded(RAND_MAX)); });
        else
            bracket.JoinAtRandom(random);
        const TournamentFormat model(Format(format), bracket.Root());
        const MatchNode *root = bracket.Root();
        const bool semifinals = root->player1->match && root->player2->match;

        // How late each player went out, the later the better: by the level
        // lost at in the winners' bracket, then third place's loser and
        // winner just below the final's loser, then the losers' rounds, then
        // the grand finals.
        QHash<const PlayerInfo *, int> stage;
        QHash<const PlayerInfo *, int> losses;
        QHash<const PlayerInfo *, const PlayerInfo *> lastOpponent;
        QList<const PlayerInfo *> derivedWinners(model.Matches().size(), nullptr);
        int played = 0;
        for (const TournamentFormat::Slot &slot : model.PlayingOrder()) {
            const PlayerInfo *first = nullptr;
            const PlayerInfo *second = nullptr;
            auto *match = const_cast<MatchNode *>(slot.winners);
            if (match) {
                first = match->player1->info;
                second = match->player2->info;
            } else {
                const TournamentFormat::Played now = model.Resolve(derivedWinners).matches.at(slot.derived);
                if (now.skipped) {
                    QCOMPARE(model.Matches().at(slot.derived).bracket, TournamentFormat::Bracket::GrandFinalReset);
                    continue;
                }
                first = now.first;
                second = now.second;
            }
            QVERIFY(first && second && first != second);
            // In a drawn bracket of four or more, nobody meets in the losers'
            // bracket the player they have just met.
            if (drawn && players >= 4 && !match
                && model.Matches().at(slot.derived).bracket == TournamentFormat::Bracket::Losers) {
                QVERIFY(lastOpponent.value(first) != second);
                QVERIFY(lastOpponent.value(second) != first);
            }
            lastOpponent[first] = second;
            lastOpponent[second] = first;
            const bool firstWins = random.bounded(2) == 0;
            const PlayerInfo *loser = firstWins ? second : first;
            if (match) {
                match->SetWinner(firstWins ? 0 : 1);
                stage[loser] = 4 * match->result.level;
            } else {
                derivedWinners[slot.derived] = firstWins ? first : second;
                const TournamentFormat::DerivedMatch &derived = model.Matches().at(slot.derived);
                if (derived.bracket == TournamentFormat::Bracket::ThirdPlace) {
                    stage[derivedWinners.at(slot.derived)] = 4 * root->result.level - 1;
                    stage[loser] = 4 * root->result.level - 2;
                } else if (derived.bracket == TournamentFormat::Bracket::Losers) {
                    stage[loser] = 1000 + derived.round;
                } else {
                    stage[loser] = 2000 + (derived.bracket == TournamentFormat::Bracket::GrandFinalReset);
                }
            }
            ++losses[loser];
            ++played;
        }

        const TournamentFormat::Standing standing = model.Resolve(derivedWinners);
        QCOMPARE(standing.places.size(), players);
        const PlayerInfo *champion = standing.places.key(1);
        QVERIFY(champion);
        QCOMPARE(standing.places.values().count(1), 1);

        switch (Format(format)) {
        case Format::SingleElimination:
            QCOMPARE(played, players - 1);
            break;
        case Format::ThirdPlace:
            QCOMPARE(played, semifinals ? players : players - 1);
            break;
        case Format::DoubleElimination:
            QCOMPARE(played, 2 * players - 1 - (losses.value(champion) == 0));
            break;
        }
        for (const auto &record : bracket.records) {
            const PlayerInfo *player = record.get();
            if (player == champion) {
                QCOMPARE(losses.value(player), format == Format::DoubleElimination ? played - (2 * players - 2) : 0);
                continue;
            }
            int allowed = format == Format::DoubleElimination ? 2 : 1;
            // The loser of the third-place match lost their semifinal too.
            if (format == Format::ThirdPlace && semifinals && standing.matches.constFirst().Loser() == player)
                allowed = 2;
            QCOMPARE(losses.value(player), allowed);
            // One more than the number of players out later.
            const auto outLater = [&](const auto &other) {
                return other.get() == champion || stage.value(other.get()) > stage.value(player);
            };
            const int later = int(std::count_if(bracket.records.cbegin(), bracket.records.cend(), outLater));
            QCOMPARE(standing.places.value(player), 1 + later);
        }

        if (format == Format::DoubleElimination) {
            const TournamentFormat::Played &grandFinal = standing.matches.at(players - 2);
            QCOMPARE(standing.places.value(grandFinal.Loser()), champion == grandFinal.winner ? 2 : 1);
            if (players >= 3)
                QCOMPARE(standing.places.value(standing.matches.at(players - 3).Loser()), 3);
        }
        if (drawn && (players & (players - 1)) == 0) {
            QList<int> places = standing.places.values();
            std::sort(places.begin(), places.end());
            QCOMPARE(places, PowerOfTwoPlaces(Format(format), players));
        }
    }
};

QTEST_APPLESS_MAIN(TestTournamentFormat)
#include "tst_tournamentformat.moc"
