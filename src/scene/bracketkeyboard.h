#ifndef BRACKETKEYBOARD_H
#define BRACKETKEYBOARD_H

#include <QRectF>

#include <functional>
#include <optional>
#include <tuple>

#include "model/documentstate.h"
#include "model/tournamentformat.h"
#include "scene/bracketcursor.h"

class Controller;
class PlayerNode;
class QContextMenuEvent;
class QEvent;
class QFocusEvent;
class QGraphicsView;
class QKeyEvent;
class QPainter;

// The keyboard's work in the bracket view: a focus mark on one position
// moves with Tab, Shift+Tab and the arrows; Enter edits its player, the Menu
// key and Shift+F10 open its menu, Delete deletes it, and Space marks it;
// Space on a second position then drops the marked one there, as a drag
// would. Both marks are drawn over the scene by the view alone, so that no
// print or export of the scene ever shows them.
//
// The view forwards its key, focus, context-menu and foreground-paint
// events here; the keyboard answers whether it took them.
class BracketKeyboard
{
public:
    // Works in `view`, on the document `document` gives: the one the view
    // shows, null while none does.
    BracketKeyboard(QGraphicsView &view, std::function<Controller *()> document);
    Q_DISABLE_COPY(BracketKeyboard)

    // The position the keyboard works on: after an edit the same one if it
    // still exists, else the nearest; the first while none was chosen. Null
    // when the bracket has no positions.
    PlayerNode *FocusedPosition();
    // The position Space marked; null when none is marked.
    PlayerNode *MarkedPosition();

    // Takes the window's shortcut checks for the keys that work the bracket,
    // and Tab before the view would move the focus out; true when taken.
    bool Event(QEvent *event);
    // True when the key worked the bracket.
    bool KeyPress(QKeyEvent *event);
    // True when the request is the Menu key's, which the key press answers.
    bool ContextMenu(const QContextMenuEvent *event);
    // Whether a focus that comes in this way must skip the Add Player button
    // for the positions; then the view takes it in as a plain one.
    bool SkipsButton(const QFocusEvent *event);
    // After the view took the focus in; `skippedButton` as SkipsButton said.
    void FocusIn(bool skippedButton);
    void FocusOut();
    // The left button went down on this position, or on none (null).
    void Pressed(PlayerNode *position);
    // Draws the marks over the scene, in the viewport's pixels.
    void Paint(QPainter *painter);

private:
    // A position as the keyboard holds on to it: the node while it lives,
    // its key for when it comes back, and its column and first row for
    // finding the nearest one when it is gone.
    struct Spot
    {
        PlayerNode *node = nullptr;
        PositionKey key = 0;
        int level = 0;
        int row = 0;
    };

    // When a key of the table is the keyboard's.
    enum class Taken {
        Always,      // even while the Add Player button has the keyboard
        OffButton,   // while the button does not
        WhileMarked, // while it does not and a position is marked
    };
    // One key with its modifiers (the keypad's aside) and the move it makes
    // from the focused position.
    struct KeyMove
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        Taken taken;
        void (BracketKeyboard::*move)(PlayerNode *at);
    };
    static const KeyMove keyMoves[];

    // The table's row for the key when the keyboard takes it in the present
    // state; null otherwise.
    const KeyMove *TakenMove(const QKeyEvent *event);

    // The moves of the table.
    void Next(PlayerNode *at);
    void Previous(PlayerNode *at);
    void Up(PlayerNode *at);
    void Down(PlayerNode *at);
    void Right(PlayerNode *at);
    void Left(PlayerNode *at);
    void Edit(PlayerNode *at);
    void Delete(PlayerNode *at);
    void Mark(PlayerNode *at);
    void Unmark(PlayerNode *at);
    void OpenMenu(PlayerNode *at);

    // To the position the cursor's move gives.
    void Step(PlayerNode *at, qsizetype (BracketCursor::*move)(qsizetype) const);
    // Reads the positions again if the document changed since they were read.
    void ReadCursor();
    void Remember(Spot &spot, PlayerNode *node);
    // The spot's position now; failing that, the nearest one if asked, else
    // null (and the spot is dropped).
    PlayerNode *Find(Spot &spot, bool nearest);
    void MoveFocus(PlayerNode *to);
    void KeepFocusInSight();
    // Repaints where the marks were drawn last and where they are now.
    void RepaintMarks();
    QRect FrameRect(const QRectF &sceneRect, int pad) const;

    QGraphicsView &view;
    const std::function<Controller *()> document;
    BracketCursor cursor;
    // The document's playersVersion, rowsVersion, match structure and
    // format (the derived matches follow the last two) when the cursor read
    // it; none before the first read.
    std::optional<std::tuple<quint64, quint64, quint64, TournamentFormat::Format>> cursorRead;
    Spot focus;
    Spot mark;
    // The entry that Right last left, for Left to come back to.
    const PlayerNode *cameFrom = nullptr;
    // Scene rectangles of the items the marks were last drawn around.
    QRectF focusShown;
    QRectF markShown;
};

#endif // BRACKETKEYBOARD_H
