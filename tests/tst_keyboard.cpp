/*
 * Drives the bracket view from the keyboard on a shown window. It covers moving the focused
 * position with Tab, Backtab and the arrows, marking with Space and dropping as a drag does,
 * editing with Enter, deleting with Delete, and opening a position's menu from the keyboard. Label
 * turns any position into a short text so rows can name positions; Position searches the other
 * way, and FocusOn presses Tab until a given label is focused. init builds the same five-player
 * bracket before each test and cleanup ends the window after it, so every test starts from a fresh
 * bracket. A last group checks that menus and dialogs give every choice its own access key and
 * that a visible focus frame is drawn.
 */
#include <QtTest>

#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include "app/batchaddplayerdialog.h"
#include "app/controller.h"
#include "app/editplayerdialog.h"
#include "app/mainwindow.h"
#include "app/optionsdialog.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "model/options.h"
#include "output/bracketimage.h"
#include "output/exportfiledialog.h"
#include "output/printdialog.h"
#include "scene/item.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "testsupport.h"

using namespace BracketFixture;

namespace {

// A player's position by its name; a match's result by the names on its
// first and last rows, "A..D". A derived match's slot by its player, "(B)",
// or "(open)"; its result by its entries, "[(B) v (D)]".
QString Label(const PlayerNode *position)
{
    // "none" is the label of no position, so a missing focus or mark can be compared as text.
    if (!position)
        return QStringLiteral("none");
    // A slot of a derived match: "(B)", or "(open)" while no player has reached it yet.
    if (position->source)
        return QStringLiteral("(%1)").arg(position->info ? position->info->name : QStringLiteral("open"));
    // The result of a derived match, labelled recursively by its two entries, e.g. "[(B) v (D)]".
    if (position->derived)
        return QStringLiteral("[%1 v %2]").arg(Label(position->match->player1), Label(position->match->player2));
    // A plain player row is labelled by its name.
    if (!position->match)
        return position->info->name;
    // A result is labelled by its first and last leaves, so swapping A..B's entries relabels it
    // "B..A".
    return position->FirstLeaf()->info->name + QStringLiteral("..") + position->LastLeaf()->info->name;
}

// What is wrong with the access keys of these texts: each needs one, and no
// two may share it.
QStringList AccessKeyProblems(const QStringList &texts)
{
    // QKeySequence::mnemonic gives the key that a text's '&' marks, or an empty sequence when
    // there is none.
    QStringList problems;
    QHash<QKeySequence, QString> taken;
    for (const QString &text : texts) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            problems << "no access key: " + text;
        else if (taken.contains(key))
            problems << "one access key for " + taken.value(key) + " and " + text;
        // Inserted even when the key is already taken, so a third text with the same key is
        // reported against the most recent holder.
        taken.insert(key, text);
    }
    return problems;
}

// The texts of a dialog that lead to a field or are a choice of their own.
QStringList FieldTexts(const QWidget &dialog)
{
    QStringList texts;
    // Only labels with a buddy count: those are the ones that lead to a field.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->buddy())
            texts << label->text();
    }
    // Check boxes and radio buttons are choices of their own; push buttons are left out.
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button))
            texts << button->text();
    }
    return texts;
}

// The fields that no label leads to.
QStringList FieldsWithoutLabel(const QWidget &dialog)
{
    // A label without a buddy adds a null pointer, which no field can match.
    QSet<const QWidget *> labelled;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labelled.insert(label->buddy());
    QStringList fields;
    // Line edits, spin boxes, combo boxes and scroll areas count as fields.
    for (const QWidget *field : dialog.findChildren<QWidget *>()) {
        const bool input = qobject_cast<const QLineEdit *>(field) || qobject_cast<const QAbstractSpinBox *>(field)
                           || qobject_cast<const QComboBox *>(field)
                           || qobject_cast<const QAbstractScrollArea *>(field);
        // Skips fields hidden in the dialog and the inner widgets of spin and combo boxes. Each
        // remaining field is reported by its objectName.
        if (input && field->isVisibleTo(&dialog) && !labelled.contains(field)
            && !qobject_cast<const QAbstractSpinBox *>(field->parentWidget())
            && !qobject_cast<const QComboBox *>(field->parentWidget()))
            fields << field->objectName();
    }
    return fields;
}

// Keys by letter: T Tab, B Shift+Tab, U D L R the arrows.
void Type(MyGraphicsView &view, const QString &keys)
{
    for (QChar key : keys) {
        switch (key.toLatin1()) {
        case 'T': QTest::keyClick(&view, Qt::Key_Tab); break;
        case 'B': QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case 'U': QTest::keyClick(&view, Qt::Key_Up); break;
        case 'D': QTest::keyClick(&view, Qt::Key_Down); break;
        case 'L': QTest::keyClick(&view, Qt::Key_Left); break;
        case 'R': QTest::keyClick(&view, Qt::Key_Right); break;
        // Any other letter fails the test.
        default: QFAIL("unknown key");
        }
    }
}

// Tabs on until the focus is on the position of that label.
bool FocusOn(MyGraphicsView &view, const QString &label)
{
    // Looks before each press, so a position already focused costs no key. The 30-press limit
    // means a label that is absent returns false rather than cycling for ever.
    for (int i = 0; i < 30; ++i) {
        if (Label(view.FocusedPosition()) == label)
            return true;
        QTest::keyClick(&view, Qt::Key_Tab);
    }
    return false;
}

// The position of that label, among the players' and the results'.
PlayerNode *Position(const Controller &c, const QString &label)
{
    // Searched in order: players, results, derived slots, then derived results. The first label
    // match wins, and nullptr means none matched.
    for (PlayerNode *leaf : c.playerNodes) {
        if (Label(leaf) == label)
            return leaf;
    }
    for (MatchNode *match : c.matches) {
        if (Label(&match->result) == label)
            return &match->result;
    }
    for (PlayerNode *slot : c.Derived().Slots()) {
        if (Label(slot) == label)
            return slot;
    }
    for (MatchNode *match : c.Derived().Matches()) {
        if (Label(&match->result) == label)
            return &match->result;
    }
    return nullptr;
}

// Double elimination with A and C through their first matches: B and D
// meet in the losers' bracket.
void PlayDoubleElimination(Controller &c)
{
    c.SetFormat(TournamentFormat::DoubleElimination);
    // Winner 0 is player1: A in A..B and C in C..D, which sends B and D to the losers' bracket.
    c.SetWinner(Position(c, "A..B")->match, 0);
    c.SetWinner(Position(c, "C..D")->match, 0);
}

void Drag(MyGraphicsView &view, const Controller &c, PlayerNode *source, PlayerNode *target)
{
    const QPoint from = ViewportPoint(view, PlayerItem(c, source));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    // A small move from the press point comes before the move onto the target, which is where the
    // release happens.
    QTest::mouseMove(view.viewport(), from + QPoint(2, 0));
    const QPoint to = ViewportPoint(view, PlayerItem(c, target));
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
}

QByteArray BracketPng(Controller &c)
{
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // The PNG is written into memory, so two exports can be compared byte for byte.
    BracketImage(c.scene, c.BracketRect()).Write(&png);
    return png.data();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init.
    void initTestCase() { TestSupport::IsolateProgram(); }

    // Rows A to E; A..B and C..D meet in A..D, which meets E in A..E. In
    // reading order: A B C D E A..B C..D A..D A..E.
    void init()
    {
        // Starts the shared window again, after cleanup ended it at the end of the previous test.
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        QList<PlayerNode *> leaves;
        for (const char *name : {"A", "B", "C", "D", "E"})
            leaves << AddPlayer(c, name);
        // MakeMatch's second argument becomes player1, so A..B's first row is A.
        MatchNode *first = c.MakeMatch(leaves[1], leaves[0]);
        MatchNode *second = c.MakeMatch(leaves[3], leaves[2]);
        MatchNode *semi = c.MakeMatch(&second->result, &first->result);
        c.MakeMatch(leaves[4], &semi->result);
        QCOMPARE(Names(c.players), QStringList({"A", "B", "C", "D", "E"}));
        window->activateWindow();
        window->view->setFocus();
        // Focus arrives with window activation, so this waits for it rather than checking once.
        QTRY_VERIFY(window->view->hasFocus());
    }

    // Ends the window so the next init starts from an empty document.
    void cleanup() { window.End(); }

    void moves_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");
        QTest::newRow("at first the first") << "" << "A";
        QTest::newRow("tab") << "T" << "B";
        // Five Tabs pass B, C, D and E, then reach the first result, A..B.
        QTest::newRow("tab into the next column") << "TTTTT" << "A..B";
        // There are nine positions, so nine Tabs wrap back to A.
        QTest::newRow("tab round to the first") << "TTTTTTTTT" << "A";
        // Shift+Tab from A wraps round to the last position, A..E.
        QTest::newRow("shift+tab round to the last") << "B" << "A..E";
        QTest::newRow("shift+tab back") << "TTTTTTB" << "A..B";
        QTest::newRow("down") << "DD" << "C";
        QTest::newRow("down stays at the column's end") << "DDDDDD" << "E";
        QTest::newRow("up stays at the column's top") << "U" << "A";
        QTest::newRow("up from the second row") << "DU" << "A";
        QTest::newRow("down in a column of results") << "TTTTTD" << "C..D";
        QTest::newRow("up in a column of results") << "TTTTTDU" << "A..B";
        QTest::newRow("right to the match") << "DR" << "A..B";
        // Right follows A's results: A..B, then A..D, then A..E.
        QTest::newRow("right to the final") << "RRR" << "A..E";
        // E's next position is A..E, two columns over.
        QTest::newRow("right across stretched columns") << "DDDDR" << "A..E";
        QTest::newRow("right of the winner stays") << "RRRR" << "A..E";
        // Left from a result with no path of its own goes to its first entry: C..D to C.
        QTest::newRow("left to the first entry") << "TTTTTDL" << "C";
        // Left returns along the path Right took, so from A..B it goes back to B, not to A.
        QTest::newRow("left back to where it came from") << "DRL" << "B";
        QTest::newRow("left back across columns") << "DDDDRL" << "E";
        QTest::newRow("left of a player stays") << "DL" << "B";
    }
    void moves()
    {
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        MyGraphicsView &view = *window->view;
        // Each row starts from A, focused by init.
        Type(view, keys);
        QCOMPARE(Label(view.FocusedPosition()), focused);
        // Tab never takes the keyboard out of the view.
        QVERIFY(view.hasFocus());
        // The view scrolled the focused position into sight.
        const QRect item = view.mapFromScene(PlayerItem(*window->controller, view.FocusedPosition())->sceneBoundingRect())
                               .boundingRect();
        // The focused item lies wholly inside the viewport.
        QVERIFY(view.viewport()->rect().contains(item));
    }

    // Ctrl+Tab goes on to the tab widget, which turns the page.
    void ctrlTabLeavesTheView()
    {
        MyGraphicsView &view = *window->view;
        QTest::keyClick(&view, Qt::Key_Tab, Qt::ControlModifier);
        // Page index 1 follows the bracket's page.
        QCOMPARE(window->tabWidget->currentIndex(), 1);
        QVERIFY(!view.hasFocus());
    }

    // Scrolled far off, the focused position comes back into sight.
    void theFocusIsKeptInSight()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        // Sixty more rows, P0 to P59, after E.
        for (int i = 0; i < 60; ++i)
            AddPlayer(c, QStringLiteral("P%1").arg(i));
        // Scrolls to the top; the Up press puts the focus on A.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        QTest::keyClick(&view, Qt::Key_Up);
        // From A, forty Downs pass B, C, D and E (4) and then P0 to P35 (36).
        Type(view, QString(40, QLatin1Char('D')));
        QCOMPARE(Label(view.FocusedPosition()), QStringLiteral("P35"));
        const QRect item = view.mapFromScene(PlayerItem(c, view.FocusedPosition())->sceneBoundingRect()).boundingRect();
        // The item is brought 40 pixels clear of the top and bottom edges, not merely onto the
        // viewport.
        QVERIFY(view.viewport()->rect().adjusted(0, 40, 0, -40).contains(item));
    }

    // Space on one position and Space on another give the document that a
    // drag from the first onto the second gives.
    void spaceDropsAsADragDoes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("doubleElimination");
        // Each row names the source and target by label; `changes` says whether a command should
        // be pushed.
        QTest::newRow("a new match") << "E" << "C" << true << false;
        QTest::newRow("a swap") << "B" << "A" << true << false;
        QTest::newRow("onto a result") << "E" << "A..B" << true << false;
        // Dropping a player into its own match or onto itself pushes no command.
        QTest::newRow("into its own match") << "A" << "A..B" << false << false;
        QTest::newRow("onto itself") << "C" << "C" << false << false;
        // The derived matches are not the user's to rearrange.
        QTest::newRow("a derived slot onto a player") << "(B)" << "E" << false << true;
        // These rows need PlayDoubleElimination to create the derived positions first.
        QTest::newRow("a player onto a derived slot") << "E" << "(D)" << false << true;
        QTest::newRow("a player onto a derived result") << "E" << "[(B) v (D)]" << false << true;
    }
    void spaceDropsAsADragDoes()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, changes);
        QFETCH(bool, doubleElimination);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QTemporaryDir dir;
        if (doubleElimination)
            PlayDoubleElimination(c);
        // The undo index tells whether the keyboard's drop pushed a command.
        const int before = window->undoStack->index();

        QVERIFY(FocusOn(view, source));
        QTest::keyClick(&view, Qt::Key_Space);
        // The first Space marks the focused position.
        QCOMPARE(Label(view.MarkedPosition()), source);
        QVERIFY(FocusOn(view, target));
        QTest::keyClick(&view, Qt::Key_Space);
        // The second Space uses up the mark, whether or not anything changed.
        QVERIFY(!view.MarkedPosition());
        QCOMPARE(window->undoStack->index() != before, changes);
        QVERIFY(c.SaveDocument(dir.filePath("keys.lmr")));

        // Rolls the keyboard's change back, then drags the same two positions, looked up again by
        // label.
        window->undoStack->setIndex(before);
        Drag(view, c, Position(c, source), Position(c, target));
        QVERIFY(c.SaveDocument(dir.filePath("drag.lmr")));
        // Both saved documents must be byte for byte the same.
        QCOMPARE(TestSupport::ReadAll(dir.filePath("keys.lmr")), TestSupport::ReadAll(dir.filePath("drag.lmr")));
    }

    void escapeCancelsTheMark()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        // init leaves A focused, so A is marked.
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(Label(view.MarkedPosition()), QStringLiteral("A"));
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!view.MarkedPosition());
        const int before = window->undoStack->index();
        // Four Downs reach E, and since Escape cleared the mark, Space marks E rather than
        // dropping A on it.
        Type(view, "DDDD");
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(window->undoStack->index(), before);
        QCOMPARE(Label(view.MarkedPosition()), QStringLiteral("E"));
        // The bracket still has its four matches.
        QCOMPARE(c.matches.size(), 4);
    }

    // The marks are the screen's alone: an exported picture of the bracket
    // is the same with them as without.
    void marksAreNotExported()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QTest::keyClick(&view, Qt::Key_Space);
        // A stays marked while the focus moves to B, so both are drawn.
        QTest::keyClick(&view, Qt::Key_Down);
        const QImage marked = view.viewport()->grab().toImage();
        // Exported while the mark and the focus are showing.
        const QByteArray markedPng = BracketPng(c);

        QTest::keyClick(&view, Qt::Key_Escape);
        // Clears the mark and the focus so that the screen has neither.
        view.clearFocus();
        QTRY_VERIFY(!view.hasFocus());
        // The screen changed, so the marks were visible on it.
        QVERIFY(view.viewport()->grab().toImage() != marked);
        // The export is identical, so the marks never reached it.
        QCOMPARE(markedPng, BracketPng(c));
    }

    // Enter edits a player as a double-click does; an undecided match has
    // no player to edit.
    void enterEditsThePlayer_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("edits");
        QTest::newRow("a player") << "C" << true;
        QTest::newRow("an undecided match") << "C..D" << false;
    }
    void enterEditsThePlayer()
    {
        QFETCH(QString, position);
        QFETCH(bool, edits);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QVERIFY(FocusOn(view, position));
        QString shown;
        // Records the dialog's name text, renames the player to Cleo and confirms.
        const ModalAnswer answer([&shown](QWidget *dialog) {
            auto *name = Child<QLineEdit>(dialog, "nameEdit");
            shown = name->text();
            name->setText(QStringLiteral("Cleo"));
            Press(dialog, QDialogButtonBox::Ok);
        });
        QTest::keyClick(&view, Qt::Key_Return);
        // Shown tells whether any dialog appeared.
        QCOMPARE(answer.Shown(), edits);
        // The dialog opened with the player's current name, which for row "C" is its label.
        QCOMPARE(shown, edits ? position : QString());
        QCOMPARE(Names(c.players), QStringList({"A", "B", edits ? "Cleo" : "C", "D", "E"}));
    }

    // The Menu key and Shift+F10 open the focused position's own menu, at
    // the position.
    void menuKeysOpenThePositionsMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("doubleElimination");
        QTest::newRow("menu key, a player") << int(Qt::Key_Menu) << int(Qt::NoModifier) << "C" << "&Delete" << false;
        // On A..B the pick is player2, B; on the derived match, player2 is D.
        QTest::newRow("shift+F10, a match") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "A..B" << "Player&2: B"
                                            << false;
        QTest::newRow("menu key, a derived match") << int(Qt::Key_Menu) << int(Qt::NoModifier) << "[(B) v (D)]"
                                                   << "Player&2: D" << true;
    }
    void menuKeysOpenThePositionsMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, position);
        QFETCH(QString, choice);
        QFETCH(bool, doubleElimination);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        if (doubleElimination)
            PlayDoubleElimination(c);
        QVERIFY(FocusOn(view, position));
        PlayerNode *node = view.FocusedPosition();
        // Expected place: the item's scene centre, mapped to the viewport and then to the screen.
        const QPoint centre =
            view.viewport()->mapToGlobal(view.mapFromScene(PlayerItem(c, node)->sceneBoundingRect().center()));
        QPoint shownAt;
        bool opened = false;
        // Looks through the top level and one level of submenus for the row's entry.
        OnNextPopupMenu([&](QMenu *menu) -> QAction * {
            opened = true;
            shownAt = menu->pos();
            for (QAction *action : menu->actions()) {
                if (action->text() == choice)
                    return action;
                if (action->menu()) {
                    for (QAction *inner : action->menu()->actions()) {
                        if (inner->text() == choice)
                            return inner;
                    }
                }
            }
            return nullptr;
        });
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(opened);
        // The menu's top-left corner is put at the item's centre.
        QCOMPARE(shownAt, centre);
        if (choice == QLatin1String("&Delete")) {
            QCOMPARE(Names(c.players), QStringList({"A", "B", "D", "E"}));
        } else {
            // Winner 1 is the second entry, B or D according to the row.
            QCOMPARE(node->match->CheckedWinner(), 1);
        }
    }

    // Every entry of a position's menu, and every field and choice of the
    // dialogs, is reached by a letter of its own, in both languages.
    void everyChoiceHasItsAccessKey_data()
    {
        QTest::addColumn<bool>("chinese");
        QTest::newRow("English") << false;
        QTest::newRow("Chinese") << true;
    }
    void everyChoiceHasItsAccessKey()
    {
        QFETCH(bool, chinese);
        if (chinese)
            window->chineseAction->trigger();
        MyGraphicsView &view = *window->view;
        QVERIFY(FocusOn(view, "A..B"));
        QStringList menuTexts;
        QStringList winnerTexts;
        OnNextPopupMenu([&](QMenu *menu) -> QAction * {
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                menuTexts << action->text();
                if (action->menu()) {
                    for (QAction *inner : action->menu()->actions())
                        winnerTexts << inner->text();
                }
            }
            return nullptr;
        });
        QTest::keyClick(&view, Qt::Key_Menu);
        // Four entries that are not separators, and three winner choices.
        QCOMPARE(menuTexts.size(), 4);
        QCOMPARE(winnerTexts.size(), 3);
        QStringList problems = AccessKeyProblems(menuTexts) + AccessKeyProblems(winnerTexts);

        // The dialogs are built as children of the window but never shown; isVisibleTo is judged
        // relative to each dialog.
        BatchAddPlayerDialog batch(window.get());
        EditPlayerDialog player(window.get());
        ExportFileDialog exporter(window.get());
        OptionsDialog options(window.get());
        PrintDialog print(window.get());
        // Each dialog's problems are prefixed with its class name.
        for (QDialog *dialog : std::initializer_list<QDialog *>{&batch, &player, &exporter, &options, &print}) {
            for (const QString &problem : AccessKeyProblems(FieldTexts(*dialog)))
                problems << dialog->metaObject()->className() + QStringLiteral(": ") + problem;
            for (const QString &field : FieldsWithoutLabel(*dialog))
                problems << dialog->metaObject()->className() + QStringLiteral(": no label leads to ") + field;
        }
        // The second side of the logo size follows the first.
        problems.removeAll(QStringLiteral("OptionsDialog: no label leads to editLogoSizeY"));
        // Every remaining problem is printed, one per line, when the test fails.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // Wherever the keyboard rests, it shows: on the pages of the tables and
    // on the Add Player button below the bracket.
    void theFocusShows_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("order table") << 1;
        QTest::newRow("result table") << 2;
        QTest::newRow("add player button") << 0;
    }
    void theFocusShows()
    {
        QFETCH(int, page);
        if (page == 0) {
            // Only with no player to go to does Tab lead to the button.
            window->fileOpenUtility->modified = false;
            QVERIFY(window->fileOpenUtility->NewFile());
        }
        window->tabWidget->setCurrentIndex(page);
        // Page 0 compares the view around the Add Player button; other pages compare the whole
        // page.
        QWidget *shown = page == 0 ? window->view->viewport() : window->tabWidget->currentWidget();
        QRect area = shown->rect();
        if (page == 0) {
            area = window->view->mapFromScene(window->addPlayerProxy->sceneBoundingRect()).boundingRect();
            // A 4-pixel margin takes in a focus frame drawn just outside the button.
            area.adjust(-4, -4, 4, 4);
        }
        // The focus rests on the tab bar for the first grab, so nothing inside the compared area
        // has it.
        window->tabWidget->tabBar()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(window->tabWidget->tabBar()->hasFocus());
        const QImage before = shown->grab(area).toImage();
        if (page == 0) {
            window->view->setFocus();
            QTRY_VERIFY(window->view->hasFocus());
            // With no player, Tab from the view goes to the button.
            QTest::keyClick(window->view, Qt::Key_Tab);
            QTRY_VERIFY(window->addPlayerButton->hasFocus());
        } else {
            // Tab from the tab bar goes into the current page.
            QTest::keyClick(window->tabWidget->tabBar(), Qt::Key_Tab);
            QTRY_VERIFY(window->tabWidget->currentWidget()->hasFocus());
        }
        const QImage after = shown->grab(area).toImage();
        QCOMPARE(after.size(), before.size());
        // A frame changes a line of pixels plainly, not a faint shade.
        int changed = 0;
        // A pixel counts as changed when its grey level moves by more than 60 of 255.
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (qAbs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) > 60)
                    ++changed;
        // At least 40 such pixels; the count is printed on failure.
        QVERIFY2(changed >= 40, qPrintable(QString::number(changed)));
    }

    // Delete deletes as the menu's Delete does; the focus goes to the
    // nearest position left.
    void deleteAndTheNearestPosition_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<int>("matchesAfter");
        QTest::addColumn<QString>("focusedAfter");
        // Deleting C removes C..D, and with it A..D and A..E that depend on it, leaving only A..B;
        // the focus moves to D.
        QTest::newRow("a player") << "C" << QStringList({"A", "B", "D", "E"}) << 1 << "D";
        // Deleting E removes only A..E, and the focus moves up to D.
        QTest::newRow("the last player") << "E" << QStringList({"A", "B", "C", "D"}) << 3 << "D";
        // Deleting A..D also removes A..E, leaving A..B and C..D.
        QTest::newRow("a match") << "A..D" << QStringList({"A", "B", "C", "D", "E"}) << 2 << "A..B";
        // Deleting the final leaves three matches, with the focus on A..D.
        QTest::newRow("the final") << "A..E" << QStringList({"A", "B", "C", "D", "E"}) << 3 << "A..D";
    }
    void deleteAndTheNearestPosition()
    {
        QFETCH(QString, position);
        QFETCH(QStringList, namesAfter);
        QFETCH(int, matchesAfter);
        QFETCH(QString, focusedAfter);
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QVERIFY(FocusOn(view, position));
        // Delete acts on the focused position, as the menu's Delete does.
        QTest::keyClick(&view, Qt::Key_Delete);
        QCOMPARE(Names(c.players), namesAfter);
        QCOMPARE(c.matches.size(), matchesAfter);
        QCOMPARE(Label(view.FocusedPosition()), focusedAfter);
    }

    // Edits elsewhere leave the focus where it is; undo brings back a
    // position as the same one; a new document starts at its first.
    void theFocusFollowsEdits()
    {
        Controller &c = *window->controller;
        MyGraphicsView &view = *window->view;
        QVERIFY(FocusOn(view, "E"));
        // An edit elsewhere while E is focused.
        c.DeleteNode(Position(c, "A"));
        QCOMPARE(Label(view.FocusedPosition()), QStringLiteral("E"));
        window->undoStack->undo();
        QCOMPARE(Label(view.FocusedPosition()), QStringLiteral("E"));

        QVERIFY(FocusOn(view, "A..B"));
        // Joining A and B, already each other's opponents, swaps them, and the same result is
        // relabelled B..A.
        c.MakeMatch(Position(c, "A"), Position(c, "B"));
        QCOMPARE(Label(view.FocusedPosition()), QStringLiteral("B..A"));
        window->undoStack->undo();
        // Undo brings the label back while the focus stays on the same result.
        QCOMPARE(Label(view.FocusedPosition()), QStringLiteral("A..B"));

        window->fileOpenUtility->modified = false;
        QVERIFY(window->fileOpenUtility->NewFile());
        // A new document starts with no focused position.
        QVERIFY(!window->view->FocusedPosition());
        AddPlayer(c, "X");
        AddPlayer(c, "Y");
        // The first player added takes the focus.
        QCOMPARE(Label(window->view->FocusedPosition()), QStringLiteral("X"));
    }

private:
    // Reused by every test: init starts it and cleanup ends it.
    ShownWindow window;
};

// Builds the application object and runs each private slot in declaration order, with init and
// cleanup around each one.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
