#include <QtTest>

#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "app/controller.h"
#include "chaindocument.h"
#include "model/node.h"
#include "model/options.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "testsupport.h"

// Bracket trees built from nodes alone, without a controller.
class Forest
{
public:
    PlayerNode *Leaf(int row)
    {
        auto record = std::make_unique<PlayerInfo>();
        record->index = row;
        record->name = QStringLiteral("P%1").arg(row);
        auto leaf = std::make_unique<PlayerNode>();
        leaf->info = record.get();
        records.push_back(std::move(record));
        leaves.push_back(std::move(leaf));
        return leaves.back().get();
    }
    MatchNode *Join(PlayerNode *first, PlayerNode *second)
    {
        matches.push_back(std::make_unique<MatchNode>(first, second));
        return matches.back().get();
    }
    // Destroys a match (the matches above it must be gone already).
    void Destroy(MatchNode *match)
    {
        for (auto it = matches.begin(); it != matches.end(); ++it) {
            if (it->get() == match) {
                matches.erase(it);
                return;
            }
        }
    }
    ~Forest()
    {
        // Matches go first, the highest first, while their entries are alive.
        while (!matches.empty())
            matches.pop_back();
    }

    std::vector<std::unique_ptr<PlayerInfo>> records;
    std::vector<std::unique_ptr<PlayerNode>> leaves;
    std::vector<std::unique_ptr<MatchNode>> matches;
};

// The centre heights of a chain of rounds over rows 0..n, each round joining
// the last result with the next row, worked out as the drawing does.
std::vector<double> ChainHeights(int rounds, double rowHeight)
{
    std::vector<double> heights;
    double y = 0;
    for (int k = 0; k < rounds; ++k) {
        y = (y + rowHeight * (k + 1)) / 2;
        heights.push_back(y);
    }
    return heights;
}

class TestNode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }

    void newMatchOfTwoPlayers()
    {
        Forest f;
        PlayerNode *a = f.Leaf(0);
        PlayerNode *b = f.Leaf(1);
        MatchNode *m = f.Join(a, b);
        QCOMPARE(m->result.level, 1);
        QCOMPARE(m->result.match, m);
        QCOMPARE(m->result.info, nullptr);
        QCOMPARE(m->result.parent, nullptr);
        QCOMPARE(a->parent, m);
        QCOMPARE(b->parent, m);
        QCOMPARE(a->level, 0);
        QCOMPARE(b->level, 0);
        QCOMPARE(m->result.Height(), 1);
        QCOMPARE(a->Height(), 0);
    }

    void freePlayerJoinedToLevelTwoMatch()
    {
        Forest f;
        MatchNode *semi = f.Join(&f.Join(f.Leaf(0), f.Leaf(1))->result, &f.Join(f.Leaf(2), f.Leaf(3))->result);
        QCOMPARE(semi->result.level, 2);
        PlayerNode *late = f.Leaf(4);
        MatchNode *root = f.Join(&semi->result, late);
        QCOMPARE(root->result.level, 3);
        QCOMPARE(late->level, 0);
        QCOMPARE(semi->result.level, 2);
    }

    void shortBranchIsStretchedAndReturnsWhenRootGoes()
    {
        Forest f;
        MatchNode *small = f.Join(f.Leaf(0), f.Leaf(1));
        MatchNode *low = f.Join(f.Leaf(2), f.Leaf(3));
        MatchNode *tall = f.Join(&low->result, f.Leaf(4));
        QCOMPARE(tall->result.level, 2);

        MatchNode *root = f.Join(&small->result, &tall->result);
        QCOMPARE(root->result.level, 3);
        QCOMPARE(small->result.level, 2);
        QCOMPARE(tall->result.level, 2);
        QCOMPARE(low->result.level, 1);
        QCOMPARE(root->result.Height(), 3);
        QCOMPARE(small->result.Height(), 1);

        f.Destroy(root);
        QCOMPARE(small->result.level, 1);
        QCOMPARE(small->result.parent, nullptr);
        QCOMPARE(tall->result.level, 2);
        QCOMPARE(tall->result.parent, nullptr);
        QCOMPARE(low->result.level, 1);
    }

    void destroyingRootRelevelsEachEntryByItsOwnHeight()
    {
        // A root of level 3 over a match of height 2 and a stretched match of
        // height 1 leaves roots of level 2 and 1.
        Forest f;
        MatchNode *deep = f.Join(&f.Join(f.Leaf(0), f.Leaf(1))->result, f.Leaf(2));
        MatchNode *shallow = f.Join(f.Leaf(3), f.Leaf(4));
        MatchNode *root = f.Join(&deep->result, &shallow->result);
        QCOMPARE(shallow->result.level, 2);
        f.Destroy(root);
        QCOMPARE(deep->result.level, 2);
        QCOMPARE(shallow->result.level, 1);
    }

    void firstAndLastLeafBoundTheRun()
    {
        Forest f;
        PlayerNode *a = f.Leaf(0);
        PlayerNode *b = f.Leaf(1);
        PlayerNode *c = f.Leaf(2);
        MatchNode *m = f.Join(a, b);
        MatchNode *root = f.Join(&m->result, c);
        QCOMPARE(root->result.FirstLeaf(), a);
        QCOMPARE(root->result.LastLeaf(), c);
        QCOMPARE(m->result.LastLeaf(), b);
        QCOMPARE(a->FirstLeaf(), a);
        QCOMPARE(a->LastLeaf(), a);
    }

    // A chain of rounds, each joining the last result with the next player,
    // is as deep as it is long: levels, leaves, positions and places must
    // come without a walk per question and without recursing down the tree.
    void deepChain()
    {
        Options options;
        Layout::W = 100;
        Layout::H = 80;
        const int rounds = 100000;
        Forest f;
        std::vector<PlayerNode *> leaves;
        for (int row = 0; row <= rounds; ++row)
            leaves.push_back(f.Leaf(row));
        std::vector<MatchNode *> chain;
        PlayerNode *top = leaves[0];
        for (int k = 0; k < rounds; ++k) {
            chain.push_back(f.Join(top, leaves[k + 1]));
            top = &chain.back()->result;
        }
        // A short branch joined to the chain is stretched to its height.
        MatchNode *pair = f.Join(f.Leaf(rounds + 1), f.Leaf(rounds + 2));
        MatchNode *root = f.Join(top, &pair->result);
        QCOMPARE(root->result.level, rounds + 1);
        QCOMPARE(root->result.Height(), rounds + 1);
        QCOMPARE(pair->result.level, rounds);
        QCOMPARE(root->result.FirstLeaf(), leaves[0]);
        QCOMPARE(root->result.LastLeaf(), pair->player2);

        const double rowHeight = options.ySpace + Layout::H;
        const double column = options.xSpace + Layout::W;
        const std::vector<double> heights = ChainHeights(rounds, rowHeight);
        QCOMPARE(top->Position(), QPointF(column * rounds, heights.back()));
        {
            const PositionMemo memo;
            for (int k = 0; k < rounds; ++k) {
                const PlayerNode &result = chain[k]->result;
                QCOMPARE(result.level, k + 1);
                QCOMPARE(result.Height(), k + 1);
                QCOMPARE(result.FirstLeaf(), leaves[0]);
                QCOMPARE(result.LastLeaf(), leaves[k + 1]);
                QCOMPARE(result.Position(), QPointF(column * (k + 1), heights[k]));
            }
        }

        // The first half is decided (row 0 wins it); the place given from the
        // top reaches row 0 through the last decided result and every player
        // of the open half, not those already out.
        for (int k = 0; k < rounds / 2; ++k)
            chain[k]->SetWinner(0);
        for (const auto &record : f.records)
            record->rank = NoRank;
        root->result.SetRankDown(5);
        for (int row = 0; row <= rounds; ++row) {
            const bool stillIn = row == 0 || row > rounds / 2;
            QCOMPARE(leaves[row]->info->rank, stillIn ? 5 : NoRank);
        }
        QCOMPARE(pair->player1->info->rank, 5);

        f.Destroy(root);
        QCOMPARE(pair->result.level, 1);
        QCOMPARE(top->level, rounds);
        Layout::W = 0;
        Layout::H = 0;
    }

    // Dragging a match's second entry onto its first swaps them; every match
    // above whose first or last player came through that match follows.
    void swappingEntriesMovesTheBoundsAbove_data()
    {
        QTest::addColumn<QString>("swapped");
        QTest::newRow("bottom of the first entries' line") << QStringLiteral("c0");
        QTest::newRow("second entry of the final") << QStringLiteral("pair");
        QTest::newRow("final") << QStringLiteral("final");
        QTest::newRow("root") << QStringLiteral("top");
    }
    void swappingEntriesMovesTheBoundsAbove()
    {
        QFETCH(QString, swapped);
        ModelCheck::Fixture f;
        const QList<PlayerNode *> p = f.AddNumbered(7);
        // Rows: the chain c0-c2 over P1-P4, the pair over P5-P6, the final of
        // both, and the root joining the final with P7.
        using ModelCheck::Join;
        MatchNode *c0 = Join(f.controller, p[1], p[0]);
        MatchNode *c1 = Join(f.controller, p[2], &c0->result);
        MatchNode *c2 = Join(f.controller, p[3], &c1->result);
        MatchNode *pair = Join(f.controller, p[5], p[4]);
        MatchNode *final = Join(f.controller, &pair->result, &c2->result);
        MatchNode *top = Join(f.controller, p[6], &final->result);
        const QHash<QString, MatchNode *> byName{{QStringLiteral("c0"), c0}, {QStringLiteral("pair"), pair},
                                                 {QStringLiteral("final"), final}, {QStringLiteral("top"), top}};
        MatchNode *match = byName.value(swapped);
        MODELCHECK(*f.controller);

        PlayerNode *first = match->player1;
        PlayerNode *second = match->player2;
        QCOMPARE(Join(f.controller, first, second), match);
        QCOMPARE(match->player1, second);
        MODELCHECK(*f.controller);
        for (const MatchNode *m : {c0, c1, c2, pair, final, top}) {
            QCOMPARE(m->result.FirstLeaf(), m->player1->FirstLeaf());
            QCOMPARE(m->result.LastLeaf(), m->player2->LastLeaf());
        }

        QCOMPARE(Join(f.controller, second, first), match);
        QCOMPARE(match->player1, first);
        MODELCHECK(*f.controller);
        QCOMPARE(f.Rows(), QStringList({"P1", "P2", "P3", "P4", "P5", "P6", "P7"}));
    }

    // A document holding such a chain opens whole, with the model sound and
    // every item where its position is.
    void deepChainDocumentOpens()
    {
        const int rounds = 10000;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("chain.lmr"));
        QVERIFY(WriteChainDocument(path, rounds));
        ModelCheck::Fixture f;
        QVERIFY(f.controller->LoadDocument(path));
        QCOMPARE(f.controller->matches.size(), rounds);
        MODELCHECK(*f.controller);

        const QList<MatchNode *> &matches = f.controller->matches;
        const std::vector<double> heights = ChainHeights(rounds, theOptions->ySpace + Layout::H);
        const double column = theOptions->xSpace + Layout::W;
        const PositionMemo memo;
        for (int k = 0; k < rounds; ++k) {
            const PlayerNode &result = matches[k]->result;
            QCOMPARE(result.level, k + 1);
            QCOMPARE(result.FirstLeaf()->info->name, QStringLiteral("P0"));
            QCOMPARE(result.LastLeaf()->info->name, QStringLiteral("P%1").arg(k + 1));
            QCOMPARE(result.Position(), QPointF(column * (k + 1), heights[k]));
        }
        QCOMPARE(f.controller->players.last()->rank, 1);
        QCOMPARE(f.controller->players.first()->rank, 2);
        QCOMPARE(f.controller->players.at(rounds / 2)->rank, rounds / 2 + 2);
        QCOMPARE(f.controller->players.at(1)->rank, rounds + 1);

        // The scene files its new items away once events are handled, as
        // they are in the program; tearing it all down before would make it
        // search its lists for every item.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    void winnerChoice_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("expected");  // 0 first entry's record, 1 second's, -1 none
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("second") << 1 << 1;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("other value") << 7 << -1;
    }
    void winnerChoice()
    {
        QFETCH(int, choice);
        QFETCH(int, expected);
        Forest f;
        MatchNode *m = f.Join(f.Leaf(0), f.Leaf(1));
        m->SetWinner(0);
        m->SetWinner(choice);
        const PlayerInfo *want = expected == 0 ? m->player1->info : expected == 1 ? m->player2->info : nullptr;
        QCOMPARE(m->result.info, want);
    }

    void choosingAnUndecidedEntryGivesNoWinner()
    {
        Forest f;
        MatchNode *first = f.Join(f.Leaf(0), f.Leaf(1));
        MatchNode *root = f.Join(&first->result, f.Leaf(2));
        root->SetWinner(1);
        root->SetWinner(0);
        QCOMPARE(root->result.info, nullptr);
    }

    void rankGoesDownThroughUndecidedMatchesOnly()
    {
        Forest f;
        PlayerNode *a = f.Leaf(0);
        PlayerNode *b = f.Leaf(1);
        PlayerNode *c = f.Leaf(2);
        PlayerNode *d = f.Leaf(3);
        MatchNode *decided = f.Join(a, b);
        MatchNode *open = f.Join(c, d);
        MatchNode *root = f.Join(&decided->result, &open->result);
        decided->SetWinner(1);
        for (const auto &record : f.records)
            record->rank = NoRank;
        root->result.SetRankDown(9);
        QCOMPARE(a->info->rank, NoRank);  // out already: the decided match stops at its winner
        QCOMPARE(b->info->rank, 9);
        QCOMPARE(c->info->rank, 9);
        QCOMPARE(d->info->rank, 9);
    }

    void positionOnTheGrid()
    {
        // Rows 0-1 and 2-3 joined, then the two matches joined; H = 80 and
        // the default gaps (80 across, 60 down).
        Options options;
        Layout::W = 100;
        Layout::H = 80;
        Forest f;
        PlayerNode *rows[4];
        for (int row = 0; row < 4; ++row)
            rows[row] = f.Leaf(row);
        MatchNode *upper = f.Join(rows[0], rows[1]);
        MatchNode *lower = f.Join(rows[2], rows[3]);
        MatchNode *root = f.Join(&upper->result, &lower->result);
        QCOMPARE(rows[1]->Position(), QPointF(0, 140));
        QCOMPARE(upper->result.Position(), QPointF(180, 70));
        QCOMPARE(lower->result.Position(), QPointF(180, 350));
        QCOMPARE(root->result.Position(), QPointF(360, 210));
        Layout::W = 0;
        Layout::H = 0;
    }
};

QTEST_MAIN(TestNode)
#include "tst_node.moc"
