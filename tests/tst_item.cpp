/*
 * Tests the bracket's scene items: Player items, with logo, name and memo children, and Match
 * items, with three lists of lines, all built through a MainWindow and its Controller. Tests add
 * players with AddPlayer, join them with MakeMatch, then look up the drawn item with PlayerItem or
 * MatchItem and check positions, pens, child counts and scene lookups after each change. The
 * helpers in the anonymous namespace register an OnNextPopupMenu handler before OpenContextMenu.
 * The handler fills a MenuState while the menu is open and can pick an entry by its exact text.
 * The one member, the temporary directory `images`, holds the images, FIFO and saved document that
 * tests write, and initTestCase checks that it exists before any test runs.
 */
#include <QtTest>

#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QLineEdit>
#include <QTextDocument>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "fifoprobe.h"
#include "model/options.h"
#include "scene/item.h"
#include "scene/richtextitem.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "testsupport.h"

using namespace BracketFixture;

namespace {

// What one context menu showed, read while it was open.
struct MenuState
{
    // True only when the first entry has a submenu and both that submenu and the entry opening it
    // are enabled.
    bool winnerEnabled = false;
    // Texts of the submenu's actions in menu order, with their '&' marks kept as the actions hold
    // them.
    QStringList choices;
    // Text of the checked submenu action; stays empty when none is checked.
    QString checked;
    // True only when the last entry's text is exactly "&Delete" and it is enabled.
    bool deleteEnabled = false;
    // Read never sets this; only resultMenu's own handler fills it, from the model at the moment
    // the menu opens.
    bool winnerClearedOnOpen = false;
};

// Reads the menu by position: the first entry is taken as the winner submenu and the last as
// Delete, and any entries between them are not looked at.
MenuState Read(QMenu *menu)
{
    MenuState state;
    const QList<QAction *> entries = menu->actions();
    QMenu *winner = entries.value(0)->menu();
    state.winnerEnabled = winner && winner->isEnabled() && entries.value(0)->isEnabled();
    if (winner) {
        for (QAction *action : winner->actions()) {
            state.choices << action->text();
            // If several actions were checked, the text of the later one would be kept.
            if (action->isChecked())
                state.checked = action->text();
        }
    }
    // QList::value returns a null pointer for an index out of range, which the `last &&` test
    // below relies on.
    const QAction *last = entries.value(entries.size() - 1);
    state.deleteEnabled = last && last->text() == QLatin1String("&Delete") && last->isEnabled();
    return state;
}

// Searches depth first in menu order and compares exact texts, '&' marks included. An entry is
// tested before its own submenu, and the first hit is returned. Gives nullptr when nothing
// matches.
QAction *Find(QMenu *menu, const QString &text)
{
    for (QAction *entry : menu->actions()) {
        if (entry->text() == text)
            return entry;
        if (entry->menu()) {
            if (QAction *inner = Find(entry->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

// Opens the item's context menu and picks the entry with the given text (no
// text dismisses the menu); returns what the menu showed.
MenuState ChooseInMenu(MyGraphicsView &view, const Item *item, const QString &entry = QString())
{
    MenuState state;
    // The handler must be registered before OpenContextMenu shows the menu. State is captured by
    // reference so that what Read saw is still there after the call returns.
    OnNextPopupMenu([&state, entry](QMenu *menu) {
        state = Read(menu);
        // An entry text that Find cannot locate also yields nullptr, so the menu is dismissed as
        // if no text had been given.
        return entry.isEmpty() ? nullptr : Find(menu, entry);
    });
    OpenContextMenu(view, item);
    return state;
}

} // namespace

// Each test builds its own window and bracket; the only member kept across tests is the `images`
// directory.
class TestItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::IsolateProgram();
        // Data functions write into this directory, so it has to exist before any of them runs.
        QVERIFY(images.isValid());
    }

    // Rows that expect QSize() must end with no logo item at all. In the last two rows the longer
    // side is scaled to 80 and the aspect ratio kept: 200x100 becomes 80x40, and 10x20 is enlarged
    // to 40x80.
    void pictureOfPlayer_data()
    {
        QTest::addColumn<QString>("logoFile");
        QTest::addColumn<QSize>("pictureSize");

        // Text bytes under a .png name, so the file exists and can be opened but cannot be
        // decoded.
        QFile text(images.filePath("notes.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not an image at all");
        text.close();

        QTest::newRow("no logo") << QString() << QSize();
        QTest::newRow("missing file") << images.filePath("gone.png") << QSize();
        QTest::newRow("unreadable file") << text.fileName() << QSize();
        // A large image from the test data directory; its row expects no picture.
        QTest::newRow("huge image") << QStringLiteral(LUMORA_TEST_DATA "/huge-logo.png") << QSize();
        // A directory path: it exists but is not a readable image.
        QTest::newRow("folder") << images.path() << QSize();
        // WriteImage returns the path it wrote, which becomes the row's logo path.
        QTest::newRow("wide logo") << WriteImage(images, "wide.png", QSize(200, 100)) << QSize(80, 40);
        QTest::newRow("small logo") << WriteImage(images, "small.png", QSize(10, 20)) << QSize(40, 80);
    }

    void pictureOfPlayer()
    {
        QFETCH(QString, logoFile);
        QFETCH(QSize, pictureSize);
        MainWindow window;
        PlayerNode *leaf = AddPlayer(*window.controller, "Ann", QString(), logoFile);
        Player *item = PlayerItem(*window.controller, leaf);
        QVERIFY(item);
        // The logo is read off the built item, not the file, so these sizes are the ones actually
        // drawn.
        QCOMPARE(item->logo ? item->logo->pixmap().size() : QSize(), pictureSize);
        QVERIFY(item->nameText);
        if (item->logo) {
            // Picture on the left, the name 3 pixels after it, both centred
            // on the row's line.
            QCOMPARE(item->logo->pos(), QPointF(0, -pictureSize.height() / 2.0));
            // For the wide logo, 80 wide, the name starts at x = 83.
            QCOMPARE(item->nameText->pos().x(), pictureSize.width() + 3.0);
        } else {
            // With no picture the name starts at the item's own origin.
            QCOMPARE(item->nameText->pos().x(), 0.0);
        }
        // A y of minus half the text height puts the text's middle on the item's y = 0 line.
        QCOMPARE(item->nameText->pos().y(), -item->nameText->boundingRect().height() / 2);
    }

    // A logo path may name a FIFO or a device: neither the drawing nor the
    // player dialog's preview may open it.
    void logoThatIsNotARegularFile()
    {
        // The FIFO is made in the temporary directory; Valid must hold before the path can be
        // given to a player.
        FifoProbe fifo(images.filePath("logo.fifo"));
        QVERIFY(fifo.Valid());
        MainWindow window;
        Controller &c = *window.controller;
        PlayerNode *leaf = AddPlayer(c, "Ann", QString(), fifo.Path());
        // The drawing gets no logo item for a path that is not a regular file.
        QVERIFY(!PlayerItem(c, leaf)->logo);
        // Cancel closes the dialog without changing the player. Opening it is enough for its
        // preview to be built.
        OnNextModal([](QWidget *dialog) { Press(dialog, QDialogButtonBox::Cancel); });
        c.EditPlayer(leaf->info);
        // Checked only after both the drawing and the dialog have had their chance to open the
        // path.
        QVERIFY(!fifo.WasOpened());
    }

    void undecidedResultAndRoundNumber()
    {
        MainWindow window;
        Controller &c = *window.controller;
        const QString logoFile = WriteImage(images, "logo.png", QSize(60, 60));
        QList<PlayerNode *> leaves;
        // Six players P0 to P5; only P4 gets the 60x60 logo.
        for (int i = 0; i < 6; ++i)
            leaves << AddPlayer(c, QStringLiteral("P%1").arg(i), QString(), i == 4 ? logoFile : QString());
        // Pairs (P1,P0), (P3,P2) and (P5,P4). The check on player1 below shows that MakeMatch's
        // second argument becomes player1.
        for (int i = 0; i < 6; i += 2)
            QVERIFY(c.MakeMatch(leaves[i + 1], leaves[i]));
        // matches keeps creation order here, so index 2 is the P5/P4 match.
        MatchNode *third = c.matches.value(2);
        QVERIFY(third);
        QCOMPARE(third->player1, leaves[4]);
        Player *slot = PlayerItem(c, &third->result);
        QVERIFY(slot);

        // Without round numbers an undecided slot is only the placeholder,
        // centred in its column.
        QVERIFY(!slot->nameText);
        // The undecided slot draws only the placeholder picture, with no text item.
        QVERIFY(slot->logo);
        const QSize placeholder = slot->logo->pixmap().size();
        QVERIFY(!placeholder.isEmpty());
        // The placeholder fits within 80x80, the same limit that player logos are scaled to.
        QVERIFY(placeholder.width() <= 80 && placeholder.height() <= 80);
        // Horizontal position is half the difference between Layout::W and the placeholder width.
        QCOMPARE(slot->logo->pos().x(), (Layout::W - placeholder.width()) / 2);

        // The slot is rebuilt, so it is looked up again after every change instead of reusing the
        // earlier pointer.
        c.SetShowRoundNumber(true);
        slot = PlayerItem(c, &third->result);
        QVERIFY(slot->nameText && slot->logo);
        // "#3" numbers the third match. While undecided, the placeholder comes after that text.
        QCOMPARE(slot->nameText->toPlainText(), QStringLiteral("#3"));
        QVERIFY(slot->logo->pos().x() > slot->nameText->pos().x());
        // The leaf row shows no number; trimmed because the name text may carry surrounding
        // whitespace.
        QCOMPARE(PlayerItem(c, leaves[4])->nameText->toPlainText().trimmed(), QStringLiteral("P4"));

        // Winner 0 is player1, P4.
        c.SetWinner(third, 0);
        slot = PlayerItem(c, &third->result);
        QVERIFY(slot->nameText && slot->logo);
        // Once decided, the slot shows the number followed by the winner's name.
        QCOMPARE(slot->nameText->toPlainText(), QStringLiteral("#3 P4"));
        // The winner's logo is drawn at iconSize and sits left of the text, the reverse of the
        // undecided order above.
        QCOMPARE(slot->logo->pixmap().size(), theOptions->iconSize);
        QVERIFY(slot->logo->pos().x() < slot->nameText->pos().x());
    }

    void nameIsRichText()
    {
        MainWindow window;
        // The name is given as markup, and the item renders it as formatted text.
        Player *item = PlayerItem(*window.controller, AddPlayer(*window.controller, "<b>Strong</b> Ann"));
        QVERIFY(item && item->nameText);
        // The tags do not appear in the plain text.
        QCOMPARE(item->nameText->toPlainText().trimmed(), QStringLiteral("Strong Ann"));
        const QTextBlock block = item->nameText->document()->firstBlock();
        bool boldSeen = false;
        // Walks the fragments of the first block. boldSeen keeps the result for the last fragment
        // whose text contains "Strong".
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(QLatin1String("Strong")))
                boldSeen = it.fragment().charFormat().fontWeight() == QFont::Bold;
        }
        QVERIFY(boldSeen);
        // Size and colour come from theOptions, not from the markup.
        QCOMPARE(item->nameText->font().pointSize(), theOptions->playerFontSize);
        QCOMPARE(item->nameText->defaultTextColor(), theOptions->playerFontColor);
    }

    void memo_data()
    {
        QTest::addColumn<int>("memoFontSize");
        QTest::addColumn<bool>("shown");
        // A positive size shows the memo; zero and negative sizes hide it.
        QTest::newRow("default size") << 10 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("not shown") << -1 << false;
    }

    void memo()
    {
        QFETCH(int, memoFontSize);
        QFETCH(bool, shown);
        MainWindow window;
        // Set before AddPlayer so that the new item is built with it.
        theOptions->memoFontSize = memoFontSize;
        Player *item = PlayerItem(*window.controller, AddPlayer(*window.controller, "Ann", "Club A"));
        QCOMPARE(item->memoText != nullptr, shown);
        if (shown) {
            QCOMPARE(item->memoText->toPlainText(), QStringLiteral("Club A"));
            // The memo sits directly under the name, at the name's y plus its height, and shares
            // the name's x.
            QCOMPARE(item->memoText->pos().y(), item->nameText->pos().y() + item->nameText->boundingRect().height());
            QCOMPARE(item->memoText->pos().x(), item->nameText->pos().x());
        }
    }

    void winnerPens_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
        QTest::newRow("none") << -1;
    }

    void winnerPens()
    {
        QFETCH(int, choice);
        MainWindow window;
        Controller &c = *window.controller;
        PlayerNode *a = AddPlayer(c, "Ann");
        PlayerNode *b = AddPlayer(c, "Bob");
        MatchNode *match = c.MakeMatch(b, a);
        QVERIFY(match);
        Match *item = MatchItem(c, match);
        QVERIFY(item);
        // First sets a different winner than the row's choice: 0 becomes 1, 1 becomes 0, and -1
        // becomes 0. The next call then switches to the choice, so the pens are checked after a
        // change, not only after a first set.
        c.SetWinner(match, 1 - qAbs(choice));
        c.SetWinner(match, choice);

        // Expected pens are built from the same options the drawing reads.
        const QPen normal(QBrush(theOptions->lineColor), theOptions->lineThickness);
        const QPen winner(QBrush(theOptions->winnerLineColor), theOptions->winnerLineThickness);
        // Returns the pen shared by every line, or NoPen when any line differs, so a list with
        // mixed pens can never compare equal.
        auto penOf = [](const QList<QGraphicsLineItem *> &lines) {
            QPen pen = lines.value(0)->pen();
            for (QGraphicsLineItem *line : lines)
                if (line->pen() != pen)
                    return QPen(Qt::NoPen);
            return pen;
        };
        QCOMPARE(penOf(item->player1Lines), choice == 0 ? winner : normal);
        QCOMPARE(penOf(item->player2Lines), choice == 1 ? winner : normal);
        // The result lines take the winner pen whenever either entry has won.
        QCOMPARE(penOf(item->resultLines), choice == -1 ? normal : winner);
        // shownWinner keeps the choice, with -1 for none.
        QCOMPARE(item->shownWinner, choice);
    }

    void linesMeet()
    {
        MainWindow window;
        Controller &c = *window.controller;
        QList<PlayerNode *> leaves;
        for (int i = 0; i < 3; ++i)
            leaves << AddPlayer(c, QStringLiteral("Player %1").arg(i));
        // inner's player1 is Player 0. outer's player1 is inner's result.
        MatchNode *inner = c.MakeMatch(leaves[1], leaves[0]);
        MatchNode *outer = c.MakeMatch(leaves[2], &inner->result);
        QVERIFY(inner && outer);

        // With an xSpace of 40, for example, each entry's line starts 2 to the right of the
        // entry's Layout::W, the joint lies 20 left of the result, and the stub ends 2 left of it.
        const double xs = theOptions->xSpace;
        // Both ends are mapped to scene coordinates so that points on different items can be
        // compared.
        auto ends = [](QGraphicsLineItem *line) {
            return qMakePair(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
        };
        for (MatchNode *match : {inner, outer}) {
            Match *item = MatchItem(c, match);
            QCOMPARE(item->player1Lines.size(), 2);
            QCOMPARE(item->player2Lines.size(), 2);
            QCOMPARE(item->resultLines.size(), 1);
            const QPointF r = match->result.Position();
            // The point where both entries' down segments and the result stub meet.
            const QPointF joint(r.x() - xs / 2, r.y());
            const auto entries = {qMakePair(match->player1, item->player1Lines),
                                  qMakePair(match->player2, item->player2Lines)};
            for (const auto &entry : entries) {
                const QPointF p = entry.first->Position();
                // Each entry has two segments, first across and then down.
                const auto across = ends(entry.second[0]);
                const auto down = ends(entry.second[1]);
                QCOMPARE(across.first, QPointF(p.x() + Layout::W + 0.05 * xs, p.y()));
                // The across segment ends where the down segment starts, so the corner is closed.
                QCOMPARE(across.second, down.first);
                QCOMPARE(down.second, joint);
            }
            // The result side has a single segment from the joint to just left of the result.
            const auto stub = ends(item->resultLines[0]);
            QCOMPARE(stub.first, joint);
            QCOMPARE(stub.second, QPointF(r.x() - 0.05 * xs, r.y()));
        }
    }

    // A drag that joins two trees moves whole trees of rows, whose lines
    // stay as they were; a swap of entries of unequal trees moves rows
    // inside the match and under its ancestors. Either way every match is
    // drawn as a new item for it would be.
    void linesFollowDrags_data()
    {
        // Rows 0 and 1 join separate trees, in opposite directions; row 2 builds unequal trees and
        // then swaps a match's entries.
        QTest::addColumn<int>("drag");
        QTest::newRow("a player from below onto a tree above") << 0;
        QTest::newRow("a tree from above onto a player below") << 1;
        QTest::newRow("entries of unequal trees swapped") << 2;
    }

    void linesFollowDrags()
    {
        // The first tree is built from (P3,P2) and (P1,P0) with the second of these as player1 of
        // top; P4 and P5 form another tree.
        QFETCH(int, drag);
        MainWindow window;
        Controller &c = *window.controller;
        QList<PlayerNode *> p;
        for (int i = 0; i < 8; ++i)
            p << AddPlayer(c, QStringLiteral("Player %1").arg(i));
        // Rows 0-3 one tree, rows 4-5 another, 6 and 7 on their own.
        MatchNode *top = c.MakeMatch(&c.MakeMatch(p[3], p[2])->result, &c.MakeMatch(p[1], p[0])->result);
        MatchNode *lower = c.MakeMatch(p[5], p[4]);
        QVERIFY(top && lower);
        // P7 becomes player1 of a match with top's result, as the row names describe.
        if (drag == 0) {
            QVERIFY(c.MakeMatch(&top->result, p[7]));
        } else if (drag == 1) {
            QVERIFY(c.MakeMatch(p[7], &top->result));
        } else {
            // pair's player1 is lower's result and its player2 is P6. pair's result then becomes
            // player1 of a match with top.
            MatchNode *pair = c.MakeMatch(p[6], &lower->result);
            QVERIFY(pair && c.MakeMatch(&pair->result, &top->result));
            QCOMPARE(pair->player2, p[6]);
            // MakeMatch on the two entries of one match swaps them and returns that same match;
            // after it, P6 is player1.
            QCOMPARE(c.MakeMatch(pair->player1, p[6]), pair);
            QCOMPARE(pair->player1, p[6]);
        }

        // Scene coordinates again, so an item whose parent was moved compares equal when it ends
        // up in the right place.
        auto ends = [](const QList<QGraphicsLineItem *> &lines) {
            QList<QLineF> inScene;
            for (const QGraphicsLineItem *line : lines)
                inScene << QLineF(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
            return inScene;
        };
        for (MatchNode *match : std::as_const(c.matches)) {
            const Match *item = MatchItem(c, match);
            QVERIFY(item);
            // A Match built now from the node is the reference. Its lines, mapped through its own
            // position, must coincide with those of the live, rebuilt item.
            const Match fresh(match);
            QCOMPARE(ends(item->player1Lines), ends(fresh.player1Lines));
            QCOMPARE(ends(item->player2Lines), ends(fresh.player2Lines));
            QCOMPARE(ends(item->resultLines), ends(fresh.resultLines));
        }
    }

    // Items rebuild in place as what they show changes: each keeps just its
    // current children, none is left behind in the scene, and a line's
    // bounds follow its pen.
    void rebuildsInPlace()
    {
        MainWindow window;
        Controller &c = *window.controller;
        QList<PlayerNode *> leaves;
        // Long names and a club give each row both a name and a memo, so shortening a name later
        // changes the width.
        for (int i = 0; i < 4; ++i)
            leaves << AddPlayer(c, QStringLiteral("A much longer name %1").arg(i), QStringLiteral("Club"));
        MatchNode *first = c.MakeMatch(leaves[1], leaves[0]);
        MatchNode *second = c.MakeMatch(leaves[3], leaves[2]);
        MatchNode *final = c.MakeMatch(&second->result, &first->result);
        QVERIFY(first && second && final);
        const int itemsInScene = window.scene->items().size();

        // After each step, every item is still in the scene and each Player has exactly as many
        // children as it has non-null parts. Any part left attached after a rebuild would raise
        // that count.
        auto check = [&](const char *step) {
            for (Item *item : std::as_const(c.items)) {
                QVERIFY2(item->scene() == window.scene, step);
                if (const auto *player = qgraphicsitem_cast<const Player *>(item)) {
                    const int parts = (player->logo ? 1 : 0) + (player->nameText ? 1 : 0) + (player->memoText ? 1 : 0);
                    QVERIFY2(player->childItems().size() == parts, step);
                    QVERIFY2(player->pos() == player->node->Position(), step);
                    continue;
                }
                // Anything that is not a Player is treated as a Match.
                const auto *match = static_cast<const Match *>(item);
                // Five children: two lines per entry plus the single result stub, as linesMeet
                // counts them.
                QVERIFY2(match->childItems().size() == 5, step);
                for (const auto *lines : {&match->player1Lines, &match->player2Lines, &match->resultLines}) {
                    for (const QGraphicsLineItem *line : *lines) {
                        // A new line item with the same geometry and pen gives the expected
                        // bounds, so the live line's bounds must match its current pen width, such
                        // as the 7 set below.
                        QGraphicsLineItem fresh(line->line());
                        fresh.setPen(line->pen());
                        QVERIFY2(line->boundingRect() == fresh.boundingRect(), step);
                    }
                }
            }
        };
        // Set before any winner is chosen, so winner lines are built with this thickness.
        theOptions->winnerLineThickness = 7;
        c.SetWinner(first, 0);
        c.SetWinner(final, 0);
        check("winners set");
        c.SetShowRoundNumber(true);
        check("round numbers shown");
        c.SetWinner(first, 1);
        check("first winner changed");
        // The handler is registered before EditPlayer opens the dialog; it renames the player to
        // "Al" and confirms.
        OnNextModal([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("nameEdit")->setText(QStringLiteral("Al"));
            Press(dialog, QDialogButtonBox::Ok);
        });
        c.EditPlayer(leaves[0]->info);
        QCOMPARE(leaves[0]->info->name, QStringLiteral("Al"));
        check("name shortened");
        c.SetShowRoundNumber(false);
        check("round numbers hidden");
        // The scene holds what it held before: rebuilt children replaced the
        // old ones, none was added on top.
        c.SetWinner(first, -1);
        c.SetWinner(final, -1);
        QCOMPARE(window.scene->items().size(), itemsInScene);
    }

    // The scene finds every part of the drawing where it is drawn, as rows
    // move, pens thicken and the undecided results' pictures are centred
    // again in wider columns: each item covers its parts wherever they go.
    void sceneFindsEveryPart()
    {
        MainWindow window;
        Controller &c = *window.controller;
        // Sixteen players, each with a club, so every row has a memo.
        for (int i = 0; i < 16; ++i)
            AddPlayer(c, QStringLiteral("P%1").arg(i), QStringLiteral("Club %1").arg(i));
        c.ArrangeBrackets(false);
        // A thick winner pen widens the bounds of the lines that take it.
        theOptions->winnerLineThickness = 9;

        auto check = [&](const char *step) {
            for (Item *item : std::as_const(c.items)) {
                // Each item's bounds equal those of its children, so the item covers every part it
                // draws.
                QVERIFY2(item->boundingRect() == item->childrenBoundingRect(), step);
                for (QGraphicsItem *part : item->childItems()) {
                    // A tiny rectangle at each part's scene centre. If the scene kept an older
                    // position for the part, this query would miss it.
                    const QRectF spot(part->sceneBoundingRect().center(), QSizeF(0.01, 0.01));
                    QVERIFY2(window.scene->items(spot, Qt::IntersectsItemBoundingRect).contains(part), step);
                }
            }
        };
        check("arranged");
        c.SetWinner(c.matches.first(), 1);
        check("winner set");
        // A much longer name widens the columns and moves the undecided results' pictures.
        AddPlayer(c, QStringLiteral("A name far longer than any before it"));
        check("columns widened");
        // Deletes a player near the top, which moves the rows below it.
        c.DeleteNode(c.playerNodes.at(1));
        check("player near the top deleted");
        // After that delete, index 2 is taken. Deleting its parent's result removes that match,
        // and the new MakeMatch is the drag.
        PlayerNode *first = c.playerNodes.at(2);
        c.DeleteNode(&first->parent->result);
        QVERIFY(c.MakeMatch(c.playerNodes.last(), first));
        check("rows moved by a drag");
        // The first undo reverses the drag, the second the match's delete; redo then applies the
        // delete again.
        window.undoStack->undo();
        check("drag undone");
        window.undoStack->undo();
        check("delete undone");
        window.undoStack->redo();
        check("delete redone");
    }

    // A name's '&' is shown, not taken for the mark of an access key.
    void menuShowsAmpersandsOfNames()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        PlayerNode *first = AddPlayer(c, "Smith & Sons");
        PlayerNode *second = AddPlayer(c, "R&D");
        // R&D is player1, since MakeMatch's second argument takes that place.
        MatchNode *match = c.MakeMatch(first, second);
        const MenuState state = ChooseInMenu(*window->view, PlayerItem(c, &match->result));
        // A name's '&' is doubled so it shows literally, while the single '&' in "Player&1" marks
        // the access key.
        QCOMPARE(state.choices, QStringList({"Player&1: R&&D", "Player&2: Smith && Sons", "&N/A"}));
    }

    // A name too long to lay out cheaply is cut in the menu, as in the tables.
    void menuCutsOutsizedNames()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        PlayerNode *first = AddPlayer(c, "Ann");
        // Player1 gets a 5000-character name.
        PlayerNode *second = AddPlayer(c, QString(5000, u'x'));
        MatchNode *match = c.MakeMatch(first, second);
        const MenuState state = ChooseInMenu(*window->view, PlayerItem(c, &match->result));
        // The name is cut to 100 characters followed by U+2026, the ellipsis.
        QCOMPARE(state.choices, QStringList({QStringLiteral("Player&1: ") + QString(100, u'x') + QChar(0x2026),
                                             "Player&2: Ann", "&N/A"}));
    }

    void leafMenu()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        PlayerNode *ann = AddPlayer(c, "Ann");
        AddPlayer(c, "Bob");

        // A leaf belongs to no match, so the winner choices are disabled and carry no names, and
        // N/A is checked.
        const MenuState state = ChooseInMenu(*window->view, PlayerItem(c, ann));
        QVERIFY(!state.winnerEnabled);
        QCOMPARE(state.choices, QStringList({"Player&1: ", "Player&2: ", "&N/A"}));
        QCOMPARE(state.checked, QStringLiteral("&N/A"));
        QVERIFY(state.deleteEnabled);
        QCOMPARE(c.players.size(), 2);

        // Picking Delete from the menu removes Ann.
        ChooseInMenu(*window->view, PlayerItem(c, ann), "&Delete");
        QCOMPARE(c.players.size(), 1);
        QCOMPARE(c.players[0]->name, QStringLiteral("Bob"));
        // The trailing " *" shows that the document now has unsaved changes.
        QVERIFY(window->windowTitle().endsWith(QLatin1String(" *")));
    }

    // One stray Enter in the player dialog gives a blank name; its item must
    // still be a target for the mouse like any other.
    void blankNameHasAStandIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void blankNameHasAStandIn()
    {
        QFETCH(QString, name);
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        PlayerNode *blank = AddPlayer(c, name);
        AddPlayer(c, "Bob");
        const Player *item = PlayerItem(c, blank);
        QVERIFY(item->nameText);
        // A blank or whitespace name still gets visible text.
        QCOMPARE(item->nameText->toPlainText().trimmed(), QStringLiteral("(no name)"));
        // The item is at least as wide as it is tall, so it is not a thin sliver the mouse cannot
        // hit.
        QVERIFY(item->boundingRect().width() >= item->boundingRect().height());

        bool edited = false;
        OnNextModal([&edited](QWidget *dialog) {
            edited = true;
            Press(dialog, QDialogButtonBox::Cancel);
        });
        // A double-click at the item's viewport point must open the edit dialog; the handler
        // cancels it.
        QTest::mouseDClick(window->view->viewport(), Qt::LeftButton, {}, ViewportPoint(*window->view, item));
        QVERIFY(edited);
        // After Cancel the stored name is still the original blank one.
        QCOMPARE(blank->info->name, name);

        // The menu's Delete reaches the blank player too.
        ChooseInMenu(*window->view, item, "&Delete");
        QCOMPARE(Names(c.players), QStringList({"Bob"}));
    }

    // A document opens to the drawing it was saved from, winners' labels
    // beside their match numbers included.
    void reopenedDrawingEqualsSaved()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        // Round numbers are on before any player is added, so winners show their labels next to
        // the numbers.
        c.SetShowRoundNumber(true);
        QList<PlayerNode *> leaves;
        for (const char *name : {"Ann", "Bob", "Cid", "Dan"})
            leaves << AddPlayer(c, name);
        MatchNode *first = c.MakeMatch(leaves[1], leaves[0]);
        MatchNode *second = c.MakeMatch(leaves[3], leaves[2]);
        // second is (Dan as player2, Cid as player1), so choice 1 picks Dan; below, choice 0 on
        // first picks Ann.
        c.SetWinner(second, 1);
        c.SetWinner(first, 0);
        // Renders exactly BracketRect onto white, at BracketRect's size, so two renders can be
        // compared pixel for pixel.
        const auto drawing = [&c] {
            QImage image(c.BracketRect().size().toSize(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            c.scene->render(&painter, QRectF(image.rect()), c.BracketRect());
            return image;
        };
        const QImage saved = drawing();
        // Kept so the reopened document can be shown to restore the same Layout extents.
        const QSizeF savedExtent(Layout::W, Layout::H);

        const QString path = images.filePath("reopen.lmr");
        QVERIFY(c.SaveDocument(path));
        window->fileOpenUtility->modified = false;
        QVERIFY(window->fileOpenUtility->OpenFile(path));
        QCOMPARE(QSizeF(Layout::W, Layout::H), savedExtent);
        // The reopened drawing must equal the saved one pixel for pixel.
        QCOMPARE(drawing(), saved);
    }

    void resultMenu()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        PlayerNode *ann = AddPlayer(c, "Ann");
        PlayerNode *bob = AddPlayer(c, "Bob");
        PlayerNode *cid = AddPlayer(c, "Cid");
        // semi: Ann is player1 and Bob player2. final: semi's result is player1 and Cid player2.
        MatchNode *semi = c.MakeMatch(bob, ann);
        MatchNode *final = c.MakeMatch(cid, &semi->result);
        QVERIFY(semi && final);

        // A winner that is neither entry's player is dropped as soon as the
        // menu opens, even when the menu is dismissed.
        semi->result.info = cid->info;
        MenuState state;
        // Cid is made semi's winner although he plays in neither entry. The handler then reads the
        // winner at the moment the menu opens, before any choice, and the menu is dismissed.
        OnNextPopupMenu([&](QMenu *menu) {
            state = Read(menu);
            state.winnerClearedOnOpen = semi->result.info == nullptr;
            return nullptr;
        });
        OpenContextMenu(*window->view, PlayerItem(c, &semi->result));
        QVERIFY(state.winnerClearedOnOpen);
        QVERIFY(state.winnerEnabled);
        QCOMPARE(state.choices, QStringList({"Player&1: Ann", "Player&2: Bob", "&N/A"}));
        QCOMPARE(state.checked, QStringLiteral("&N/A"));
        // The winner stays cleared after the menu is dismissed.
        QVERIFY(!semi->result.info);

        // Picks Bob, player2, as semi's winner.
        ChooseInMenu(*window->view, PlayerItem(c, &semi->result), "Player&2: Bob");
        QCOMPARE(semi->result.info, bob->info);

        // An undecided entry is named after the match it waits for.
        state = ChooseInMenu(*window->view, PlayerItem(c, &final->result), "Player&1: Bob");
        // With semi decided, final's first entry shows Bob, and picking it makes Bob final's
        // winner.
        QCOMPARE(state.choices, QStringList({"Player&1: Bob", "Player&2: Cid", "&N/A"}));
        QCOMPARE(final->result.info, bob->info);

        // Clearing semi's winner also clears final's, which was Bob through semi.
        state = ChooseInMenu(*window->view, PlayerItem(c, &semi->result), "&N/A");
        // The menu still showed Bob checked before the choice took effect.
        QCOMPARE(state.checked, QStringLiteral("Player&2: Bob"));
        QVERIFY(!semi->result.info);
        QVERIFY(!final->result.info);

        // Deletes final. Its first entry now shows "#1 Winner", since semi is undecided again.
        state = ChooseInMenu(*window->view, PlayerItem(c, &final->result), "&Delete");
        QCOMPARE(state.choices.value(0), QStringLiteral("Player&1: #1 Winner"));
        QCOMPARE(c.matches.size(), 1);
        QCOMPARE(c.matches[0], semi);
        QCOMPARE(c.players.size(), 3);
        // Three player items, semi's Match item and the item for semi's result make five.
        QCOMPARE(c.items.size(), 5);
    }

private:
    // Removed together with its contents when the test object is destroyed.
    QTemporaryDir images;
};

// Builds the application object and runs each private slot in declaration order.
QTEST_MAIN(TestItem)
#include "tst_item.moc"
