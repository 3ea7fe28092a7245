/*
 * Tests automatic bracket arrangement. Seeded draws for 0 to 32 players must give set rows,
 * first-round pairs, match counts and final levels; repeated draws must agree; a hand-made bracket
 * is replaced; random draws build one full tree and follow Controller::SetRandomSeed.
 * ArrangeOneByOne builds the same draw one match at a time with ModelCheck::Join as the reference,
 * and the Describe helpers turn a forest into a string so that two arrangements can be compared.
 */
#include <QtTest>

#include "app/controller.h"
#include "model/node.h"
#include "modelcheck.h"
#include "testsupport.h"

namespace {

// Gives nested pairs such as "(P1 (P4 P5))": a leaf gives its name, and a match gives both of its
// players in the order they are drawn.
QString Describe(const PlayerNode *node)
{
    if (!node->match)
        return node->info->name;
    return QStringLiteral("(%1 %2)").arg(Describe(node->match->player1), Describe(node->match->player2));
}

// The whole forest, tree by tree from the top row: rows, pairings and which
// entry is drawn first.
QString Describe(const Controller &c)
{
    QStringList trees;
    // Each tree is written once: for each player record its leaf is found and climbed to the root,
    // and the tree is described only when that leaf is the root's first leaf.
    for (const PlayerInfo *record : c.players) {
        const PlayerNode *leaf = nullptr;
        for (const PlayerNode *candidate : c.playerNodes) {
            if (candidate->info == record)
                leaf = candidate;
        }
        const PlayerNode *root = leaf;
        // The climb goes from each match's result node up to one that feeds no further match.
        while (root->parent)
            root = &root->parent->result;
        if (root->FirstLeaf() == leaf)
            trees.append(Describe(root));
    }
    return trees.join(QLatin1Char(' '));
}

QList<const MatchNode *> Roots(const Controller &c)
{
    QList<const MatchNode *> roots;
    for (const MatchNode *m : c.matches) {
        // A match whose result has no parent is the top of a tree.
        if (!m->result.parent)
            roots.append(m);
    }
    return roots;
}

// The draw as one match at a time, each made as dragging one root onto the
// other would make it, from the rows in entry order: the reference the
// arrangement must agree with however it gets there.
void ArrangeOneByOne(Controller &c, bool random, unsigned seed)
{
    c.ClearBrackets();
    QList<PlayerNode *> pending = c.playerNodes;
    QList<PlayerNode *> winners;
    srand(seed);
    while (pending.size() >= 2) {
        const int n = pending.size();
        int size = 1;
        // size becomes the smallest power of two not below n, and b = n - size/2 matches leave
        // exactly size/2 entries for the next round; for n = 5, size is 8, b is 1, and one match
        // brings 5 entries down to 4.
        while (size < n)
            size *= 2;
        const int b = n - size / 2;
        // Which side comes first alternates match by match; it starts with the partner only when n
        // is itself a power of two, so that every entry plays this round.
        bool firstIsPartner = b == size / 2;
        for (int j = 0; j < b; ++j) {
            PlayerNode *last = pending.takeLast();
            // Seeded, the last entry meets the entry at index size - 2(b - j) + 1 of what is left;
            // for 5 players P5 is taken and meets index 4 - 2 + 1 = 3, which is P4, as the data
            // row "5" expects.
            const int g = random ? rand() % pending.size() : pending.size() - 2 * (b - j) + 1;
            PlayerNode *partner = pending.takeAt(g);
            if (random && rand() % 2 == 1)
                firstIsPartner = !firstIsPartner;
            MatchNode *match = firstIsPartner ? ModelCheck::Join(&c, last, partner) : ModelCheck::Join(&c, partner, last);
            // Winners are held back until the round ends, so every pair of this round is drawn
            // from the entries left over from the round before.
            winners.append(&match->result);
            firstIsPartner = !firstIsPartner;
        }
        // The round's winners join after the remaining entries, the order the next round pairs
        // them in.
        pending += winners;
        winners.clear();
    }
}

QStringList Names(const QString &spaced)
{
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestArrange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }
    void cleanup() { Controller::SetRandomSeed(std::nullopt); }

    void autoArrangeSeedsByEntryOrder_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("firstRound");  // level-1 matches, top to bottom, first entry first
        QTest::addColumn<int>("matchCount");
        QTest::addColumn<int>("finalLevel");

        // With fewer than two players no match is made and the rows stay as entered.
        QTest::newRow("0") << 0 << QStringList() << QStringList() << 0 << 0;
        QTest::newRow("1") << 1 << Names("P1") << QStringList() << 0 << 0;
        QTest::newRow("2") << 2 << Names("P1 P2") << Names("P1-P2") << 1 << 1;
        // With 5 players only the two lowest seeds meet in round one, and three more matches lead
        // to a final at level 3.
        QTest::newRow("5") << 5 << Names("P1 P5 P4 P3 P2") << Names("P5-P4") << 4 << 3;
        QTest::newRow("6") << 6 << Names("P1 P4 P5 P6 P3 P2") << Names("P4-P5 P6-P3") << 5 << 3;
        QTest::newRow("8") << 8 << Names("P1 P8 P5 P4 P3 P6 P7 P2") << Names("P1-P8 P5-P4 P3-P6 P7-P2") << 7 << 3;
        QTest::newRow("16") << 16 << Names("P1 P16 P9 P8 P5 P12 P13 P4 P3 P14 P11 P6 P7 P10 P15 P2")
                            << Names("P1-P16 P9-P8 P5-P12 P13-P4 P3-P14 P11-P6 P7-P10 P15-P2") << 15 << 4;
        QTest::newRow("17") << 17 << Names("P1 P17 P16 P9 P8 P5 P12 P13 P4 P3 P14 P11 P6 P7 P10 P15 P2")
                            << Names("P17-P16") << 16 << 5;
        QTest::newRow("32") << 32
                            << Names("P1 P32 P17 P16 P9 P24 P25 P8 P5 P28 P21 P12 P13 P20 P29 P4 "
                                     "P3 P30 P19 P14 P11 P22 P27 P6 P7 P26 P23 P10 P15 P18 P31 P2")
                            << Names("P1-P32 P17-P16 P9-P24 P25-P8 P5-P28 P21-P12 P13-P20 P29-P4 "
                                     "P3-P30 P19-P14 P11-P22 P27-P6 P7-P26 P23-P10 P15-P18 P31-P2")
                            << 31 << 5;
    }
    void autoArrangeSeedsByEntryOrder()
    {
        QFETCH(int, players);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, firstRound);
        QFETCH(int, matchCount);
        QFETCH(int, finalLevel);

        ModelCheck::Fixture f;
        f.AddNumbered(players);
        // The spy exists before arranging, so it catches the signal the arrangement emits.
        QSignalSpy changed(f.controller, &Controller::valueChanged);
        f.controller->ArrangeBrackets(false);

        QCOMPARE(f.Rows(), rows);
        QStringList pairs;
        for (const MatchNode *m : f.controller->matches) {
            if (m->result.level == 1)
                pairs.append(m->player1->info->name + QLatin1Char('-') + m->player2->info->name);
        }
        QCOMPARE(pairs, firstRound);
        QCOMPARE(f.controller->matches.size(), matchCount);
        const QList<const MatchNode *> roots = Roots(*f.controller);
        QCOMPARE(roots.size(), matchCount > 0 ? 1 : 0);
        if (!roots.isEmpty())
            QCOMPARE(roots.first()->result.level, finalLevel);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last().at(0).toBool(), true);
        MODELCHECK(*f.controller);
    }

    void autoArrangeIsRepeatable()
    {
        ModelCheck::Fixture f;
        f.AddNumbered(11);
        f.controller->ArrangeBrackets(false);
        const QString first = Describe(*f.controller);
        f.controller->ArrangeBrackets(false);
        QCOMPARE(Describe(*f.controller), first);
        MODELCHECK(*f.controller);
    }

    void laterPlayersAreTheLowestSeeds()
    {
        ModelCheck::Fixture f;
        f.AddNumbered(5);
        f.controller->ArrangeBrackets(false);
        f.Add(QStringLiteral("P6"));
        f.controller->ArrangeBrackets(false);
        // Added after the first arrangement, P6 still becomes the sixth seed and meets P3 in round
        // one, as in a fresh six-player draw.
        QCOMPARE(Describe(*f.controller), QStringLiteral("((P1 (P4 P5)) ((P6 P3) P2))"));
    }

    void handMadeBracketIsDiscarded()
    {
        QString arranged;
        QStringList arrangedRows;
        {
            ModelCheck::Fixture fresh;
            fresh.AddNumbered(6);
            fresh.controller->ArrangeBrackets(false);
            arranged = Describe(*fresh.controller);
            arrangedRows = fresh.Rows();
        }

        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(6);
        Controller *c = f.controller;
        MatchNode *a = c->MakeMatch(p[0], p[5]);
        MatchNode *b = c->MakeMatch(p[2], p[3]);
        c->SetWinner(a, 0);
        c->SetWinner(b, 1);
        MatchNode *top = c->MakeMatch(&b->result, &a->result);
        c->SetWinner(top, 1);
        // Set winners have moved the rows away from entry order, so the comparison below shows
        // that arranging restores them.
        QVERIFY(f.Rows() != Names("P1 P2 P3 P4 P5 P6"));

        c->ArrangeBrackets(false);
        QCOMPARE(Describe(*c), arranged);
        QCOMPARE(f.Rows(), arrangedRows);
        // Every winner set earlier is cleared: no match result keeps a player.
        for (const MatchNode *m : c->matches)
            QCOMPARE(m->result.info, nullptr);
        QCOMPARE(c->items.size(), 6 + 2 * 5);
        MODELCHECK(*c);
    }

    void randomArrangeMakesOneFullTree_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("finalLevel");
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 2;
        QTest::newRow("7") << 7 << 3;
        QTest::newRow("8") << 8 << 3;
        QTest::newRow("13") << 13 << 4;
        QTest::newRow("17") << 17 << 5;
    }
    void randomArrangeMakesOneFullTree()
    {
        QFETCH(int, players);
        QFETCH(int, finalLevel);
        ModelCheck::Fixture f;
        f.AddNumbered(players);
        Controller::SetRandomSeed(2024);
        f.controller->ArrangeBrackets(true);

        // One full tree over n players has n - 1 matches; the final is at level 3 for 7 or 8
        // players, 4 for 13 and 5 for 17.
        QCOMPARE(f.controller->matches.size(), players - 1);
        const QList<const MatchNode *> roots = Roots(*f.controller);
        QCOMPARE(roots.size(), 1);
        QCOMPARE(roots.first()->result.level, finalLevel);
        for (const PlayerNode *leaf : f.controller->playerNodes)
            QVERIFY(leaf->parent);
        MODELCHECK(*f.controller);
    }

    void randomArrangeFollowsTheSeed()
    {
        ModelCheck::Fixture f;
        f.AddNumbered(12);
        QSet<QString> draws;
        // Per seed the draw is made twice, with a clear in between, and must come out the same;
        // across seeds 1 to 4 at least two draws must differ.
        for (unsigned seed = 1; seed <= 4; ++seed) {
            Controller::SetRandomSeed(seed);
            f.controller->ArrangeBrackets(true);
            const QString draw = Describe(*f.controller);
            f.controller->ClearBrackets();
            f.controller->ArrangeBrackets(true);
            QCOMPARE(Describe(*f.controller), draw);
            draws.insert(draw);
        }
        QVERIFY(draws.size() > 1);
        MODELCHECK(*f.controller);
    }

    void sameAsOneMatchAtATime_data()
    {
        QTest::addColumn<bool>("random");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("seeded") << false << 1u;
        QTest::newRow("random 1") << true << 1u;
        QTest::newRow("random 99") << true << 99u;
    }

    void sameAsOneMatchAtATime()
    {
        QFETCH(bool, random);
        QFETCH(unsigned, seed);
        // The counts include powers of two and counts near them, where the number of first-round
        // matches changes.
        for (const int players : {2, 3, 5, 7, 12, 16, 23, 33, 64, 100}) {
            ModelCheck::Fixture f;
            f.AddNumbered(players);
            ArrangeOneByOne(*f.controller, random, seed);
            const QString expected = Describe(*f.controller);
            const QStringList expectedRows = f.Rows();
            // The seed is set again so that the arrangement starts from the same seed the
            // reference used.
            Controller::SetRandomSeed(seed);
            f.controller->ArrangeBrackets(random);
            QCOMPARE(f.Rows(), expectedRows);
            QCOMPARE(Describe(*f.controller), expected);
            MODELCHECK(*f.controller);
        }
    }

    void randomArrangeOfNoneOrOnePlayer()
    {
        ModelCheck::Fixture f;
        // A random arrangement of zero or one player makes no match, and a lone player keeps the
        // only row.
        f.controller->ArrangeBrackets(true);
        QVERIFY(f.controller->matches.isEmpty());
        f.Add(QStringLiteral("P1"));
        f.controller->ArrangeBrackets(true);
        QVERIFY(f.controller->matches.isEmpty());
        QCOMPARE(f.Rows(), Names("P1"));
        MODELCHECK(*f.controller);
    }
};

QTEST_MAIN(TestArrange)
#include "tst_arrange.moc"
