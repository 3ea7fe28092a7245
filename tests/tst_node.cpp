#include <QtTest>

#include <memory>
#include <vector>

#include "item.h"
#include "node.h"
#include "options.h"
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
