/*
 * Tests the Controller's editing of a bracket: adding players, joining positions into matches,
 * swapping, deleting players and matches, setting winners, clearing and resetting, and the
 * geometry of rows, scene and button that follows. Each test builds a ModelCheck::Fixture, drives
 * the controller through Join, MakeMatch, DeleteNode, SetWinner and similar calls, then compares
 * rows, match levels, item counts and valueChanged signals, and most end with MODELCHECK.
 * ExpectedY recomputes a position's height from rows alone to check remembered positions. A seeded
 * run applies hundreds of random edits and checks ModelCheck::Violation after each one.
 */
#include <QtTest>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "app/controller.h"
#include "model/node.h"
#include "model/options.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "scene/view.h"
#include "tables/ordertable.h"
#include "testsupport.h"

using ModelCheck::FullBracket;
using ModelCheck::Join;
using ModelCheck::Positions;

namespace {

// A position's height worked out from the rows alone, without help.
double ExpectedY(const PlayerNode *node)
{
    // A player's position sits on its row: the row index times the row height plus spacing. A
    // match's result sits midway between its two players, found recursively. With ySpace 10 and H
    // 30, row 2 is at 80, and a match of rows 0 and 2 is at 40.
    if (!node->match)
        return (double(theOptions->ySpace) + Layout::H) * node->info->index;
    return (ExpectedY(node->match->player1) + ExpectedY(node->match->player2)) / 2;
}

} // namespace

class TestController : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test's fixture exists.
    void initTestCase() { TestSupport::IsolateSettings(); }

    void addedPlayersTakeTheNextRow()
    {
        ModelCheck::Fixture f;
        // The spy is made before the additions, so each of the five additions counts.
        QSignalSpy changed(f.controller, &Controller::valueChanged);
        QList<PlayerNode *> leaves = f.AddNumbered(5);
        QCOMPARE(changed.size(), 5);
        QCOMPARE(changed.last().at(0).toBool(), true);
        QCOMPARE(leaves.first()->info->index, 0);
        QCOMPARE(leaves.last()->info->index, 4);
        QCOMPARE(leaves.last()->level, 0);
        QCOMPARE(leaves.last()->match, nullptr);
        QCOMPARE(leaves.last()->info->redraw, false);
        // With no matches there is one item and one result row per player.
        QCOMPARE(f.controller->items.size(), 5);
        QCOMPARE(f.resultTable.rows.size(), 5);

        // A name wider than the others, on a row no taller, widens the columns.
        const double shortWidth = Layout::W;
        const Item *wide = f.controller->ItemOf(f.Add(QStringLiteral("A name far wider than P1")));
        const QRectF wideExtent = wide->ExtentRect(f.controller->showRoundNumber);
        QVERIFY(wideExtent.width() > shortWidth);
        QCOMPARE(wideExtent.height(), Layout::H);
        // Layout::W is shared by every item and now equals the wide name's extent.
        QCOMPARE(Layout::W, wideExtent.width());
        MODELCHECK(*f.controller);
    }

    void joinMovesTheSourceRunNextToTheTarget_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("rows");
        // The source's row lands right above the target. In "row 2 onto row 5", P2 leaves index 1,
        // P3 and P4 move up, and P2 sits just before P5.
        QTest::newRow("row 5 onto row 1")
            << 0 << 4 << QStringList{"P5", "P1", "P2", "P3", "P4", "P6"};
        QTest::newRow("row 2 onto row 5")
            << 4 << 1 << QStringList{"P1", "P3", "P4", "P2", "P5", "P6"};
        QTest::newRow("neighbours") << 1 << 0 << QStringList{"P1", "P2", "P3", "P4", "P5", "P6"};
        QTest::newRow("last onto first") << 0 << 5 << QStringList{"P6", "P1", "P2", "P3", "P4", "P5"};
    }
    void joinMovesTheSourceRunNextToTheTarget()
    {
        QFETCH(int, target);
        QFETCH(int, source);
        QFETCH(QStringList, rows);
        ModelCheck::Fixture f;
        QList<PlayerNode *> leaves = f.AddNumbered(6);
        QSignalSpy changed(f.controller, &Controller::valueChanged);
        // Join names the target first and the source second. The source becomes player1 and the
        // target player2.
        MatchNode *m = Join(f.controller, leaves[target], leaves[source]);
        QVERIFY(m);
        QCOMPARE(m->player1, leaves[source]);
        QCOMPARE(m->player2, leaves[target]);
        QCOMPARE(m->result.level, 1);
        QCOMPARE(f.Rows(), rows);
        QCOMPARE(changed.size(), 1);
        // Six player items, plus two items for the one match.
        QCOMPARE(f.controller->items.size(), 8);
        MODELCHECK(*f.controller);
    }

    void matchRunMovesAsAWhole()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(6);
        MatchNode *low = Join(f.controller, p[5], p[4]);  // P5 P6 at rows 4, 5
        MatchNode *m = Join(f.controller, p[1], &low->result);
        // P5 and P6 move as one run with their match and land above P2.
        QCOMPARE(f.Rows(), (QStringList{"P1", "P5", "P6", "P2", "P3", "P4"}));
        // One above the taller side: low is at level 1 and P2 at 0, giving 2.
        QCOMPARE(m->result.level, 2);
        MODELCHECK(*f.controller);
    }

    void draggingTheSecondEntryOntoTheFirstSwapsThem()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(3);
        MatchNode *m = Join(f.controller, p[1], p[0]);
        QCOMPARE(f.Rows(), (QStringList{"P1", "P2", "P3"}));
        const int itemCount = f.controller->items.size();
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        // The source is already player2 of the target's match, so the two are swapped inside that
        // match, which is returned. No new match or item is made.
        QCOMPARE(f.controller->MakeMatch(p[0], p[1]), m);
        QCOMPARE(m->player1, p[1]);
        QCOMPARE(m->player2, p[0]);
        QCOMPARE(f.Rows(), (QStringList{"P2", "P1", "P3"}));
        QCOMPARE(f.controller->matches.size(), 1);
        QCOMPARE(f.controller->items.size(), itemCount);
        QCOMPARE(changed.size(), 1);
        MODELCHECK(*f.controller);

        // The first entry onto the second: nothing at all.
        QCOMPARE(f.controller->MakeMatch(p[0], p[1]), nullptr);
        // Neither the match, the rows nor the signal count change.
        QCOMPARE(m->player1, p[1]);
        QCOMPARE(f.Rows(), (QStringList{"P2", "P1", "P3"}));
        QCOMPARE(changed.size(), 1);
        MODELCHECK(*f.controller);
    }

    void joiningAPlayerOutOfItsMatchFreesItsOpponent()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(5);
        MatchNode *first = Join(f.controller, p[1], p[0]);
        Join(f.controller, p[3], &first->result);  // P1 P2 then P4
        QCOMPARE(f.controller->matches.size(), 2);
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        // P1 leaves its match with P2 and the match above it goes too, so only the new match
        // remains and both P2 and P4 are left free.
        MatchNode *m = Join(f.controller, p[4], p[0]);
        QCOMPARE(f.controller->matches.size(), 1);
        QCOMPARE(f.controller->matches.first(), m);
        QCOMPARE(m->player1, p[0]);
        QCOMPARE(m->player2, p[4]);
        QCOMPARE(p[1]->parent, nullptr);
        QCOMPARE(p[3]->parent, nullptr);
        QCOMPARE(changed.size(), 1);  // the deletion is part of the join
        MODELCHECK(*f.controller);
    }

    void levelsFollowTheTallerTree()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(5);
        MatchNode *small = Join(f.controller, p[1], p[0]);
        MatchNode *low = Join(f.controller, p[3], p[2]);
        MatchNode *tall = Join(f.controller, p[4], &low->result);
        MatchNode *root = Join(f.controller, &tall->result, &small->result);
        // The root is one above the taller tree (tall at 2), and small is stretched to level 2 to
        // line up with it.
        QCOMPARE(root->result.level, 3);
        QCOMPARE(small->result.level, 2);
        QCOMPARE(low->result.level, 1);
        MODELCHECK(*f.controller);

        // Only the root goes; small drops back to level 1 and the other three matches stay.
        f.controller->DeleteNode(&root->result);
        QCOMPARE(small->result.level, 1);
        QCOMPARE(tall->result.level, 2);
        QCOMPARE(f.controller->matches.size(), 3);
        MODELCHECK(*f.controller);
    }

    void deletingASemifinalPlayer()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(4);
        // FullBracket returns the rounds in order; the last round's first match is the final.
        MatchNode *final = FullBracket(f.controller, p).last().first();
        QCOMPARE(final->result.level, 2);
        MatchNode *otherSemi = p[3]->parent;
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        // Deleting P1 removes its semifinal and the final in one change; P2 is freed and the other
        // semifinal becomes a root.
        f.controller->DeleteNode(p[0]);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.Rows(), (QStringList{"P2", "P3", "P4"}));
        QCOMPARE(f.controller->matches, QList<MatchNode *>{otherSemi});
        QCOMPARE(otherSemi->result.level, 1);
        QCOMPARE(otherSemi->result.parent, nullptr);
        QCOMPARE(p[1]->parent, nullptr);
        // Three player items plus two for the remaining match.
        QCOMPARE(f.controller->items.size(), 3 + 2);
        MODELCHECK(*f.controller);
    }

    void deletingAMatchKeepsItsEntries()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(8);
        MatchNode *final = FullBracket(f.controller, p).last().first();
        MatchNode *quarter = p[0]->parent;
        // Of seven matches, this one and the two above it go, leaving four; all eight players
        // remain.
        f.controller->DeleteNode(&quarter->result);
        // The quarter-final, its semi-final and the final are gone.
        QCOMPARE(f.controller->matches.size(), 4);
        QVERIFY(!f.controller->matches.contains(final));
        QCOMPARE(p[0]->parent, nullptr);
        QCOMPARE(f.controller->players.size(), 8);
        MODELCHECK(*f.controller);
    }

    void changedWinnerClearsStaleWinnersAbove()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(8);
        MatchNode *final = FullBracket(f.controller, p).last().first();
        MatchNode *quarter = p[0]->parent;
        MatchNode *semi = quarter->result.parent;
        f.controller->SetWinner(quarter, 0);
        f.controller->SetWinner(semi, 0);
        f.controller->SetWinner(final, 0);
        QCOMPARE(final->result.info, p[0]->info);
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        // Changing the quarter-final's winner clears the stale winners of the semifinal and the
        // final, in one signal.
        f.controller->SetWinner(quarter, 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(quarter->result.info, p[1]->info);
        QCOMPARE(semi->result.info, nullptr);
        QCOMPARE(final->result.info, nullptr);
        MODELCHECK(*f.controller);
    }

    void undecidedEntryCannotWin()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(3);
        MatchNode *first = Join(f.controller, p[1], p[0]);
        MatchNode *root = Join(f.controller, &first->result, p[2]);
        // player2 is the first match's undecided result. Choosing it as winner sets nothing; index
        // 0 picks P3.
        QCOMPARE(root->player2, &first->result);
        f.controller->SetWinner(root, 1);
        QCOMPARE(root->result.info, nullptr);
        f.controller->SetWinner(root, 0);
        QCOMPARE(root->result.info, p[2]->info);
        MODELCHECK(*f.controller);
    }

    void canMakeMatch()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(5);
        MatchNode *a = Join(f.controller, p[1], p[0]);
        MatchNode *b = Join(f.controller, p[3], p[2]);
        MatchNode *root = Join(f.controller, &b->result, &a->result);
        Controller *c = f.controller;
        // A position cannot meet itself or null, and neither side may lie inside the other's tree.
        // Different branches of one tree are allowed, and so is a free player with a root, in
        // either order.
        QVERIFY(!c->CanMakeMatch(p[0], p[0]));
        QVERIFY(!c->CanMakeMatch(nullptr, p[0]));
        QVERIFY(!c->CanMakeMatch(p[0], nullptr));
        QVERIFY(!c->CanMakeMatch(&root->result, p[0]));  // a position under the target
        QVERIFY(!c->CanMakeMatch(p[2], &root->result));  // the target under the source
        QVERIFY(!c->CanMakeMatch(&a->result, &root->result));
        QVERIFY(c->CanMakeMatch(p[0], p[3]));  // different branches of one tree
        QVERIFY(c->CanMakeMatch(&b->result, p[0]));
        QVERIFY(c->CanMakeMatch(p[4], &root->result));
        QVERIFY(c->CanMakeMatch(&root->result, p[4]));
    }

    // While heights are remembered through a pass, every edit that moves rows
    // (joins that reorder them, deletions, a taller row) must still give the
    // true positions.
    void rememberedPositionsFollowEdits()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(8);
        // The memo lives for the whole test, so heights stay remembered across every edit. check
        // compares each position with ExpectedY.
        const PositionMemo memo;
        auto check = [&f](const char *step) {
            for (const PlayerNode *node : Positions(*f.controller))
                QVERIFY2(node->Position().y() == ExpectedY(node), step);
        };
        MatchNode *a = Join(f.controller, p[6], p[1]);
        MatchNode *b = Join(f.controller, p[2], p[7]);
        check("joined");
        Join(f.controller, &b->result, &a->result);
        check("joined across");
        f.controller->DeleteNode(p[6]);
        check("player deleted");
        // Rows grow taller by 17, so every remembered height is now out of date.
        UpdateExtents(Layout::W, Layout::H + 17);
        check("rows taller");
        f.controller->Refresh();
        f.controller->DeleteNode(&f.controller->matches.first()->result);
        check("match deleted");
        MODELCHECK(*f.controller);
    }

    // Inside a batch the matches are not sorted yet, but a match's number is
    // always what sorting would give, through joins of equal and unequal
    // trees, swaps, joins that move rows, and deletions.
    void numbersInsideABatchFollowThePlayingOrder_data()
    {
        QTest::addColumn<bool>("stretchFirst");
        QTest::newRow("rows moved first") << false;
        QTest::newRow("tree stretched first") << true;
    }

    void numbersInsideABatchFollowThePlayingOrder()
    {
        QFETCH(bool, stretchFirst);
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(12);
        Controller &c = *f.controller;
        // The batch is held to the end, so the matches stay unsorted. check sorts a copy with
        // MatchLessThan and expects MatchNumber to count from 1 in that order.
        const Controller::Batch batch(c);
        auto check = [&c](const char *step) {
            QList<MatchNode *> sorted = c.matches;
            std::sort(sorted.begin(), sorted.end(), MatchLessThan);
            for (int i = 0; i < sorted.size(); ++i)
                QVERIFY2(c.MatchNumber(sorted[i]) == i + 1, step);
        };
        MatchNode *a = Join(&c, p[1], p[0]);
        MatchNode *b = Join(&c, p[3], p[2]);
        MatchNode *d = Join(&c, p[5], p[4]);
        Join(&c, p[7], p[6]);
        check("first round");
        MatchNode *top = Join(&c, &b->result, &a->result);
        check("equal trees");
        // The same two joins run in both orders, one per data row.
        if (stretchFirst) {
            top = Join(&c, &d->result, &top->result);
            check("shorter tree stretched");
            Join(&c, p[11], &top->result);
            check("rows moved");
        } else {
            top = Join(&c, p[11], &top->result);
            check("rows moved");
            Join(&c, &d->result, &top->result);
            check("shorter tree stretched");
        }
        // P1 is player1 of a and P2 its player2, so joining P2 onto P1 swaps them.
        Join(&c, p[0], p[1]);
        check("swapped");
        c.DeleteNode(p[3]);
        check("player deleted");
        Join(&c, p[9], p[8]);
        check("joined after a deletion");
        // A null match has number 0.
        QCOMPARE(c.MatchNumber(nullptr), 0);
    }

    void clearBracketsReturnsToEntryOrder()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(5);
        Join(f.controller, p[0], p[4]);
        Join(f.controller, p[1], p[3]);
        f.controller->SetWinner(f.controller->matches.first(), 0);
        // The joins have moved rows away from entry order.
        QVERIFY(f.Rows() != (QStringList{"P1", "P2", "P3", "P4", "P5"}));
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        f.controller->ClearBrackets();
        QCOMPARE(f.Rows(), (QStringList{"P1", "P2", "P3", "P4", "P5"}));
        QVERIFY(f.controller->matches.isEmpty());
        QCOMPARE(f.controller->items.size(), 5);
        QCOMPARE(changed.last().at(0).toBool(), true);
        // Winners are gone too: every rank is back to NoRank.
        for (const PlayerInfo *record : f.controller->players)
            QCOMPARE(record->rank, NoRank);
        MODELCHECK(*f.controller);
    }

    void resetEmptiesTheDocument()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(4);
        FullBracket(f.controller, p);
        QVERIFY(Layout::H > 0);
        QGraphicsScene *oldScene = f.scene;
        QSignalSpy changed(f.controller, &Controller::valueChanged);

        // The reset emits false. It builds a new scene and resets the layout values to W 0, H 0
        // and S -1, with the button back where an empty document puts it.
        f.NewDocument();
        QCOMPARE(changed.last().at(0).toBool(), false);
        QVERIFY(f.controller->players.isEmpty());
        QVERIFY(f.controller->entryOrder.isEmpty());
        QVERIFY(f.controller->playerNodes.isEmpty());
        QVERIFY(f.controller->matches.isEmpty());
        QVERIFY(f.controller->items.isEmpty());
        QVERIFY(f.scene != oldScene);
        QCOMPARE(f.controller->scene, f.scene);
        QCOMPARE(Layout::W, 0.0);
        QCOMPARE(Layout::H, 0.0);
        QCOMPARE(Layout::S, -1);
        QCOMPARE(f.proxy->pos(), QPointF(0, 35));

        // A player added after a reset must still leave a sound model.
        f.Add(QStringLiteral("new"));
        MODELCHECK(*f.controller);
    }

    void emptyDocumentGeometry()
    {
        ModelCheck::Fixture f;
        f.controller->Relayout();
        // An empty bracket is a 30 by 30 square centred on the origin, a margin of 15 on each
        // side. The shown scene still fills the viewport.
        QCOMPARE(f.controller->BracketRect(), QRectF(-15, -15, 30, 30));
        QCOMPARE(f.proxy->pos(), QPointF(0, 35));
        const QRectF scene = f.view->sceneRect();
        const QSize viewport = f.view->maximumViewportSize();
        QVERIFY(scene.width() >= viewport.width());
        QVERIFY(scene.height() >= viewport.height());
    }

    void bracketColumns()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(4);
        const double column = Layout::W + theOptions->xSpace;
        // Four players fill two rounds exactly; a fifth needs a third.
        QCOMPARE(f.controller->BracketRect().width(), column * 2 + Layout::W + 30);
        p += f.AddNumbered(1);
        QCOMPARE(f.controller->BracketRect().width(), column * 3 + Layout::W + 30);

        // A chain, each match joining the previous one with a new player.
        PlayerNode *chain = p[0];
        for (int i = 1; i < 5; ++i)
            chain = &Join(f.controller, p[i], chain)->result;
        QCOMPARE(chain->level, 4);
        const double H = Layout::H;
        const QRectF rect = f.controller->BracketRect();
        // Four matches deep gives four columns plus the last one of width W. The height is five
        // rows and four gaps plus 30, starting H / 2 above the top margin. With H 30 and ySpace 10
        // that is 150 + 40 + 30 = 220.
        QCOMPARE(rect, QRectF(-15, -15 - H / 2, column * 4 + Layout::W + 30, H * 5 + 30 + theOptions->ySpace * 4));
        // The button sits 5 below the bracket's bottom.
        QCOMPARE(f.proxy->pos(), QPointF(0, rect.height() + 5));
    }

    void tallBracketSetsItsOwnSceneHeight()
    {
        ModelCheck::Fixture f;
        f.AddNumbered(12);
        const QRectF rect = f.controller->BracketRect();
        QVERIFY(rect.height() > f.view->maximumViewportSize().height());
        // Once the bracket is taller than the viewport, the shown area is the bracket, the button
        // and 55 more.
        QCOMPARE(f.view->sceneRect().height(), rect.height() + f.proxy->size().height() + 55);
        QCOMPARE(f.view->sceneRect().topLeft(), rect.topLeft());
        QVERIFY(f.scene->sceneRect().contains(f.view->sceneRect()));
    }

    // A new scene rectangle makes the scene's index take every item again,
    // so a row more or less changes only the area the view shows.
    void rowChangesLeaveTheSceneRectangle()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(12);
        const QRectF scene = f.scene->sceneRect();
        const QRectF shown = f.view->sceneRect();
        // One row fewer shrinks the shown area by one row and one gap. Two rows added then leave
        // one more than at the start, while the scene rectangle itself never changes.
        f.controller->DeleteNode(p[3]);
        QCOMPARE(f.view->sceneRect().height(), shown.height() - Layout::H - theOptions->ySpace);
        f.Add(QStringLiteral("again"));
        f.Add(QStringLiteral("more"));
        QCOMPARE(f.view->sceneRect().height(), shown.height() + Layout::H + theOptions->ySpace);
        QCOMPARE(f.scene->sceneRect(), scene);
        QVERIFY(scene.contains(f.view->sceneRect()));
    }

    // Logos as tall as the options allow make rows taller than the margin
    // the scene keeps below the button; the button must still lie inside.
    void addPlayerButtonInsideScene_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("small logos") << 40;
        QTest::newRow("default logos") << 80;
        QTest::newRow("large logos") << 160;
    }

    void addPlayerButtonInsideScene()
    {
        QFETCH(int, side);
        QTemporaryDir dir;
        QImage logo(side, side, QImage::Format_RGB32);
        logo.fill(Qt::darkGreen);
        const QString logoFile = dir.filePath("logo.png");
        QVERIFY(logo.save(logoFile));

        ModelCheck::Fixture f;
        // The icon size is set before any player is added, so every row is made at least this
        // tall.
        f.options.iconSize = QSize(side, side);
        for (int i = 0; i < 12; ++i) {
            PlayerInfo info;
            info.name = QStringLiteral("P%1").arg(i);
            info.logoFile = logoFile;
            f.controller->AddPlayer(info);
        }
        QVERIFY(Layout::H >= side);
        const QRectF bracket = f.controller->BracketRect();
        QVERIFY(bracket.height() > f.view->maximumViewportSize().height());
        const QRectF button = f.proxy->sceneBoundingRect();
        QVERIFY2(f.view->sceneRect().contains(button), qPrintable(QStringLiteral("button bottom %1, scene bottom %2")
                                                                    .arg(button.bottom())
                                                                    .arg(f.view->sceneRect().bottom())));
        QVERIFY(button.top() > bracket.bottom());
    }

    void itemAtFindsPlayerItemsOnly()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(2);
        MatchNode *m = Join(f.controller, p[1], p[0]);
        // At an item's centre, ItemAt returns that player item. At a match item's centre it
        // returns null or a non-match item, and far outside it returns null.
        for (Item *item : f.controller->items) {
            const QPointF inside = item->pos() + item->boundingRect().center();
            Item *hit = f.controller->ItemAt(inside);
            if (item->IsMatch())
                QVERIFY(!hit || !hit->IsMatch());
            else
                QCOMPARE(hit, item);
        }
        QCOMPARE(f.controller->ItemAt(QPointF(-1000, -1000)), nullptr);
        Q_UNUSED(m);
    }

    void showRoundNumberRenumbersTheDrawing()
    {
        ModelCheck::Fixture f;
        QList<PlayerNode *> p = f.AddNumbered(4);
        FullBracket(f.controller, p);
        QSignalSpy changed(f.controller, &Controller::valueChanged);
        // Turning round numbers on emits no valueChanged and leaves rebuildAll unset. It is then
        // set on twice and off again.
        f.controller->SetShowRoundNumber(true);
        QVERIFY(f.controller->showRoundNumber);
        QVERIFY(!rebuildAll);
        QCOMPARE(changed.size(), 0);
        MODELCHECK(*f.controller);
        f.controller->SetShowRoundNumber(true);
        f.controller->SetShowRoundNumber(false);
        QVERIFY(!f.controller->showRoundNumber);
        MODELCHECK(*f.controller);
    }

    // Random edits, seeded; the model must stay sound after every one.
    void randomEditsKeepTheModelSound_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make any failing step repeat exactly; the controller's own draw is seeded
        // alike and cleared at the end.
        for (quint32 seed : {1u, 7u, 42u, 1234u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomEditsKeepTheModelSound()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        ModelCheck::Fixture f;
        Controller *c = f.controller;
        Controller::SetRandomSeed(seed);
        int added = 0;

        for (int step = 0; step < 600; ++step) {
            const int roll = random.bounded(100);
            QString what;
            // Rolls below 18 add a player, capped at 16. Rolls 18 to 51 join, then swap below 60,
            // winner below 80, delete player below 87, delete match below 94, clear below 96,
            // round numbers below 98, arrange otherwise. With no matches, swap and winner rolls
            // fall to deleting a player, and match deletions fall to clearing.
            if (roll < 18 || c->players.size() < 2) {
                if (c->players.size() < 16) {
                    what = QStringLiteral("add");
                    f.Add(QStringLiteral("R%1").arg(++added));
                }
            } else if (roll < 52) {
                const QList<PlayerNode *> all = Positions(*c);
                // Up to eight random pairs are tried; when none is allowed the step changes
                // nothing and what stays empty.
                for (int attempt = 0; attempt < 8; ++attempt) {
                    PlayerNode *target = all[random.bounded(int(all.size()))];
                    PlayerNode *source = all[random.bounded(int(all.size()))];
                    if (!c->CanMakeMatch(target, source))
                        continue;
                    what = QStringLiteral("join");
                    // A source already player1 of the target's match is a no-op. MakeMatch then
                    // returns null and emits nothing; otherwise the source becomes player1 and one
                    // signal follows.
                    const bool swapNoOp = source->parent && source->parent == target->parent
                                          && source->parent->player1 == source;
                    QSignalSpy changed(c, &Controller::valueChanged);
                    MatchNode *m = c->MakeMatch(target, source);
                    QCOMPARE(m == nullptr, swapNoOp);
                    QCOMPARE(changed.isEmpty(), swapNoOp);
                    if (m) {
                        QCOMPARE(m->player1, source);
                        QCOMPARE(m->player2, target);
                    }
                    break;
                }
            } else if (roll < 60 && !c->matches.isEmpty()) {
                what = QStringLiteral("swap");
                MatchNode *m = c->matches[random.bounded(int(c->matches.size()))];
                PlayerNode *second = m->player2;
                // Joining player2 onto player1 of the same match swaps them and returns that
                // match.
                QCOMPARE(c->MakeMatch(m->player1, second), m);
                QCOMPARE(m->player1, second);
            } else if (roll < 80 && !c->matches.isEmpty()) {
                what = QStringLiteral("winner");
                // bounded(-1, 2) gives -1, 0 or 1.
                c->SetWinner(c->matches[random.bounded(int(c->matches.size()))], random.bounded(-1, 2));
            } else if (roll < 87) {
                what = QStringLiteral("delete player");
                c->DeleteNode(c->playerNodes[random.bounded(int(c->playerNodes.size()))]);
            } else if (roll < 94 && !c->matches.isEmpty()) {
                what = QStringLiteral("delete match");
                c->DeleteNode(&c->matches[random.bounded(int(c->matches.size()))]->result);
            } else if (roll < 96) {
                what = QStringLiteral("clear");
                c->ClearBrackets();
            } else if (roll < 98) {
                what = QStringLiteral("round numbers");
                c->SetShowRoundNumber(!c->showRoundNumber);
            } else {
                what = QStringLiteral("arrange");
                c->ArrangeBrackets(random.bounded(2) == 1);
            }
            // Violation is empty when the model is sound; otherwise the failure names the step and
            // its action.
            const QString fault = ModelCheck::Violation(*c);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(what, fault)));
        }
        Controller::SetRandomSeed(std::nullopt);
    }
};

QTEST_MAIN(TestController)
#include "tst_controller.moc"
