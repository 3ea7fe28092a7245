#include "scene/bracketkeyboard.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainter>

#include <utility>

#include "app/controller.h"
#include "model/node.h"
#include "scene/item.h"

namespace {

// Pixels between an item and the frames drawn around it: the focus mark
// goes outside the mark, so that both show on one position.
constexpr int MarkPad = 2;
constexpr int FocusPad = 5;

// Room kept around the focused position when the view scrolls to it.
constexpr int FocusMargin = 50;

} // namespace

// Tab brings the keyboard back from the Add Player button; the other keys
// are the button's while it has the focus.
const BracketKeyboard::KeyMove BracketKeyboard::keyMoves[] = {
    {Qt::Key_Tab, Qt::NoModifier, Taken::Always, &BracketKeyboard::Next},
    {Qt::Key_Tab, Qt::ShiftModifier, Taken::Always, &BracketKeyboard::Previous},
    {Qt::Key_Backtab, Qt::NoModifier, Taken::Always, &BracketKeyboard::Previous},
    {Qt::Key_Backtab, Qt::ShiftModifier, Taken::Always, &BracketKeyboard::Previous},
    {Qt::Key_Up, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Up},
    {Qt::Key_Down, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Down},
    {Qt::Key_Right, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Right},
    {Qt::Key_Left, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Left},
    {Qt::Key_Return, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Edit},
    {Qt::Key_Enter, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Edit},
    {Qt::Key_Delete, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Delete},
    {Qt::Key_Space, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::Mark},
    {Qt::Key_Escape, Qt::NoModifier, Taken::WhileMarked, &BracketKeyboard::Unmark},
    {Qt::Key_Menu, Qt::NoModifier, Taken::OffButton, &BracketKeyboard::OpenMenu},
    {Qt::Key_F10, Qt::ShiftModifier, Taken::OffButton, &BracketKeyboard::OpenMenu},
};

BracketKeyboard::BracketKeyboard(QGraphicsView &view, std::function<Controller *()> document)
    : view(view), document(std::move(document))
{
}

void BracketKeyboard::ReadCursor()
{
    const Controller &shown = *document();
    const auto now = std::make_tuple(shown.playersVersion, shown.rowsVersion, shown.structure, shown.Format());
    if (cursorRead == now)
        return;
    cursor.Read(shown.playerNodes, shown.Derived().Slots());
    cursorRead = now;
}

void BracketKeyboard::Remember(Spot &spot, PlayerNode *node)
{
    spot = {};
    if (!node)
        return;
    spot.node = node;
    spot.key = BracketCursor::KeyOf(node);
    spot.level = node->level;
    spot.row = BracketCursor::RowOf(node);
}

PlayerNode *BracketKeyboard::Find(Spot &spot, bool nearest)
{
    Controller *shown = document();
    if (!shown || !spot.node)
        return nullptr;
    // A node that still has its item is alive, and with its key it is still
    // the same position; only otherwise are the positions read again.
    if (shown->ItemOf(spot.node) && BracketCursor::KeyOf(spot.node) == spot.key) {
        Remember(spot, spot.node);
        return spot.node;
    }
    ReadCursor();
    qsizetype at = cursor.IndexOf(spot.key);
    if (at < 0 && nearest)
        at = cursor.Nearest(spot.level, spot.row);
    Remember(spot, at < 0 ? nullptr : cursor.At(at));
    return spot.node;
}

PlayerNode *BracketKeyboard::FocusedPosition()
{
    if (PlayerNode *position = Find(focus, true))
        return position;
    Controller *shown = document();
    if (!shown || shown->playerNodes.isEmpty())
        return nullptr;
    ReadCursor();
    Remember(focus, cursor.At(0));
    return focus.node;
}

PlayerNode *BracketKeyboard::MarkedPosition()
{
    return Find(mark, false);
}

const BracketKeyboard::KeyMove *BracketKeyboard::TakenMove(const QKeyEvent *event)
{
    Controller *shown = document();
    if (!shown || shown->playerNodes.isEmpty() || !view.scene())
        return nullptr;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    for (const KeyMove &row : keyMoves) {
        if (row.key != event->key() || row.modifiers != modifiers)
            continue;
        if (row.taken != Taken::Always && view.scene()->focusItem())
            return nullptr;
        if (row.taken == Taken::WhileMarked && !MarkedPosition())
            return nullptr;
        return &row;
    }
    return nullptr;
}

bool BracketKeyboard::Event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && TakenMove(static_cast<QKeyEvent *>(event))) {
        // The window's shortcuts must not take the keys that work the bracket.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab moves between the positions and never out of the view while
        // there are any; Ctrl+Tab still goes on to the tab widget, which
        // turns to the next page, and a click moves the focus anywhere.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return KeyPress(key);
    }
    return false;
}

bool BracketKeyboard::KeyPress(QKeyEvent *event)
{
    const KeyMove *row = TakenMove(event);
    if (!row)
        return false;
    event->accept();
    PlayerNode *at = FocusedPosition();
    Q_ASSERT(at);
    (this->*row->move)(at);
    return true;
}

void BracketKeyboard::Step(PlayerNode *at, qsizetype (BracketCursor::*move)(qsizetype) const)
{
    ReadCursor();
    MoveFocus(cursor.At((cursor.*move)(cursor.IndexOf(at))));
}

void BracketKeyboard::Next(PlayerNode *at)
{
    view.scene()->setFocusItem(nullptr);
    Step(at, &BracketCursor::Next);
}

void BracketKeyboard::Previous(PlayerNode *at)
{
    view.scene()->setFocusItem(nullptr);
    Step(at, &BracketCursor::Previous);
}

void BracketKeyboard::Up(PlayerNode *at)
{
    Step(at, &BracketCursor::Up);
}

void BracketKeyboard::Down(PlayerNode *at)
{
    Step(at, &BracketCursor::Down);
}

void BracketKeyboard::Right(PlayerNode *at)
{
    cameFrom = at;
    MoveFocus(BracketCursor::Right(at));
}

void BracketKeyboard::Left(PlayerNode *at)
{
    MoveFocus(BracketCursor::Left(at, cameFrom));
}

void BracketKeyboard::Edit(PlayerNode *at)
{
    // As a double-click on the position does.
    if (at->info)
        document()->EditPlayer(at->info);
    KeepFocusInSight();
}

void BracketKeyboard::Delete(PlayerNode *at)
{
    // As the position's menu's Delete does.
    document()->DeleteNode(at);
    RepaintMarks();
    KeepFocusInSight();
}

void BracketKeyboard::Mark(PlayerNode *at)
{
    RepaintMarks();
    if (PlayerNode *marked = MarkedPosition()) {
        Remember(mark, nullptr);
        // As a drag from the marked position onto this one does.
        Controller &shown = *document();
        if (shown.CanMakeMatch(at, marked))
            shown.MakeMatch(at, marked);
        KeepFocusInSight();
    } else {
        Remember(mark, at);
    }
    RepaintMarks();
}

void BracketKeyboard::Unmark(PlayerNode *)
{
    RepaintMarks();
    Remember(mark, nullptr);
}

void BracketKeyboard::OpenMenu(PlayerNode *at)
{
    auto *item = qgraphicsitem_cast<Player *>(document()->ItemOf(at));
    if (!item)
        return;
    view.ensureVisible(item, FocusMargin, FocusMargin);
    const QPoint centre = view.mapFromScene(item->sceneBoundingRect().center());
    // The command chosen may destroy the item: nothing of it is used after.
    item->ExecMenu(view.viewport()->mapToGlobal(centre));
}

bool BracketKeyboard::ContextMenu(const QContextMenuEvent *event)
{
    // Where the platform turns the Menu key into a menu request of its own,
    // the key press that comes with it opens the focused position's menu.
    return event->reason() == QContextMenuEvent::Keyboard && document() && view.scene()
           && !view.scene()->focusItem() && FocusedPosition();
}

void BracketKeyboard::MoveFocus(PlayerNode *to)
{
    RepaintMarks();
    Remember(focus, to);
    RepaintMarks();
    KeepFocusInSight();
}

void BracketKeyboard::KeepFocusInSight()
{
    PlayerNode *position = FocusedPosition();
    if (Item *item = position ? document()->ItemOf(position) : nullptr)
        view.ensureVisible(item, FocusMargin, FocusMargin);
}

bool BracketKeyboard::SkipsButton(const QFocusEvent *event)
{
    const Controller *shown = document();
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    return byTab && shown && !shown->playerNodes.isEmpty() && view.scene();
}

void BracketKeyboard::FocusIn(bool skippedButton)
{
    // The scene would hand a focus that comes by Tab on to the Add Player
    // button; the positions come first.
    if (skippedButton)
        view.scene()->setFocusItem(nullptr);
    // Back from the find bar, the keyboard carries on from the player found.
    if (document() && view.scene()) {
        const QList<QGraphicsItem *> selected = view.scene()->selectedItems();
        if (selected.size() == 1) {
            if (const auto *found = qgraphicsitem_cast<const Player *>(selected.first()))
                Remember(focus, found->node);
        }
    }
    RepaintMarks();
}

void BracketKeyboard::FocusOut()
{
    RepaintMarks();
}

void BracketKeyboard::Pressed(PlayerNode *position)
{
    // The keyboard carries on from the position last clicked.
    if (!position)
        return;
    RepaintMarks();
    Remember(focus, position);
    RepaintMarks();
}

QRect BracketKeyboard::FrameRect(const QRectF &sceneRect, int pad) const
{
    return view.mapFromScene(sceneRect).boundingRect().adjusted(-pad, -pad, pad, pad);
}

void BracketKeyboard::RepaintMarks()
{
    // Frames are a few pixels wide: a little more than their rectangles.
    const auto repaint = [this](const QRectF &sceneRect) {
        if (!sceneRect.isNull())
            view.viewport()->update(FrameRect(sceneRect, FocusPad + 2));
    };
    repaint(focusShown);
    repaint(markShown);
    Controller *shown = document();
    if (!shown)
        return;
    for (PlayerNode *position : {FocusedPosition(), MarkedPosition()}) {
        if (Item *item = position ? shown->ItemOf(position) : nullptr)
            repaint(item->sceneBoundingRect());
    }
}

void BracketKeyboard::Paint(QPainter *painter)
{
    focusShown = QRectF();
    markShown = QRectF();
    Controller *shown = document();
    if (!shown)
        return;
    PlayerNode *marked = MarkedPosition();
    // Like the focus frames of other widgets, the focus mark shows only
    // while the view has the keyboard and the Add Player button does not.
    PlayerNode *focused = view.hasFocus() && view.scene() && !view.scene()->focusItem() ? FocusedPosition() : nullptr;
    const Item *markedItem = marked ? shown->ItemOf(marked) : nullptr;
    const Item *focusedItem = focused ? shown->ItemOf(focused) : nullptr;
    if (!markedItem && !focusedItem)
        return;

    painter->save();
    // In the viewport's pixels, so the frames keep their width at any zoom.
    painter->resetTransform();
    const QColor highlight = view.palette().color(QPalette::Highlight);
    if (markedItem) {
        markShown = markedItem->sceneBoundingRect();
        QColor fill = highlight;
        fill.setAlpha(48);
        painter->setPen(QPen(highlight, 2));
        painter->setBrush(fill);
        painter->drawRect(FrameRect(markShown, MarkPad));
    }
    if (focusedItem) {
        focusShown = focusedItem->sceneBoundingRect();
        painter->setPen(QPen(highlight, 2, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(FrameRect(focusShown, FocusPad));
    }
    painter->restore();
}
