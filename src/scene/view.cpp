#include "scene/view.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGraphicsPathItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/controller.h"
#include "scene/item.h"
#include "model/options.h"

namespace {

// Width of the band along each edge in which a drag scrolls the view.
constexpr int EdgeZone = 30;

// One step of Zoom In or Out, and of one notch of the mouse wheel.
constexpr double ZoomStep = 1.25;

// Pixels between an item and the frames drawn around it: the focus mark
// goes outside the mark, so that both show on one position.
constexpr int MarkPad = 2;
constexpr int FocusPad = 5;

// Room kept around the focused position when the view scrolls to it.
constexpr int FocusMargin = 50;

// The largest x for which x × factor, as the view works it out, is at most
// `length`: a drawing or scene that comes out a rounding error larger than
// the viewport calls for scroll bars.
double Within(double length, double factor)
{
    Q_ASSERT(factor > 0);
    // A view too small to show anything has no room at all.
    if (length <= 0)
        return 0;
    double x = length / factor;
    while (x * factor > length)
        x = std::nextafter(x, 0.0);
    return x;
}

PlayerNode *PositionOf(const Item *item)
{
    const auto *player = qgraphicsitem_cast<const Player *>(item);
    return player ? player->node : nullptr;
}

} // namespace

MyGraphicsView::MyGraphicsView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent),
      dragPen(QBrush(Qt::black), 1, Qt::DashLine),
      validPen(QBrush(Qt::blue), 3),
      invalidPen(QBrush(Qt::red), 3)
{
    viewport()->setMouseTracking(true);
    scrollTimer.setParent(this);
    scrollTimer.setInterval(100);
    connect(&scrollTimer, &QTimer::timeout, this, &MyGraphicsView::scrollView);
}

double MyGraphicsView::Zoom() const
{
    return transform().m11();
}

QRectF MyGraphicsView::Drawing() const
{
    if (Controller *document = Document())
        return document->DrawingRect();
    return scene() ? scene()->itemsBoundingRect() : QRectF();
}

double MyGraphicsView::FitZoom() const
{
    const QRectF drawing = Drawing();
    if (drawing.isEmpty())
        return MaxZoom;
    const QSize room = maximumViewportSize();
    // Nothing fits a view without room; the zoom must stay above zero.
    if (room.isEmpty())
        return MinZoom;
    return std::min({Within(room.width(), drawing.width()), Within(room.height(), drawing.height()), MaxZoom});
}

double MyGraphicsView::LeastZoom() const
{
    return std::min(MinZoom, FitZoom());
}

bool MyGraphicsView::CanZoomIn() const
{
    return Zoom() < MaxZoom;
}

bool MyGraphicsView::CanZoomOut() const
{
    return Zoom() > LeastZoom();
}

void MyGraphicsView::SetZoom(double zoom, const QPoint &anchor)
{
    zoom = std::clamp(zoom, LeastZoom(), MaxZoom);
    const QPointF held = mapToScene(anchor);
    setTransform(QTransform::fromScale(zoom, zoom));
    // At actual size lines fall on whole pixels and pictures show as they
    // are; scaled, without smoothing, lines would alternate in width and
    // pictures turn blocky.
    const bool scaled = zoom != 1;
    setRenderHint(QPainter::Antialiasing, scaled);
    setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    // The scene fills at least the viewport at the new scale.
    if (Controller *document = Document())
        document->Relayout();
    const QPointF drift = mapFromScene(held) - QPointF(anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
    emit zoomChanged();
}

void MyGraphicsView::ReserveTop(int height)
{
    // What showed at the top of the viewport stays there, in sight below
    // the band, however the scroll bars change.
    const QPointF top = mapToScene(QPoint(0, 0));
    setViewportMargins(0, height, 0, 0);
    // The scene fills the viewport, which now has another height: a scene
    // of the old one would call for scroll bars.
    if (Controller *document = Document())
        document->Relayout();
    const QPointF drift = mapFromScene(top);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
    emit zoomChanged();
}

void MyGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit zoomChanged();
}

void MyGraphicsView::ZoomIn()
{
    SetZoom(Zoom() * ZoomStep, viewport()->rect().center());
}

void MyGraphicsView::ZoomOut()
{
    SetZoom(Zoom() / ZoomStep, viewport()->rect().center());
}

void MyGraphicsView::ActualSize()
{
    SetZoom(1, viewport()->rect().center());
}

void MyGraphicsView::FitToWindow()
{
    const QRectF drawing = Drawing();
    if (drawing.isEmpty())
        return;
    SetZoom(FitZoom(), viewport()->rect().center());
    centerOn(drawing.center());
}

void MyGraphicsView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // A notch is 120; finer wheels and touchpads send parts of one.
    SetZoom(Zoom() * std::pow(ZoomStep, event->angleDelta().y() / 120.0), event->position().toPoint());
    event->accept();
}

void MyGraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        lastMousePos = pos;
        UpdateDragFeedback();

        const int w = viewport()->width();
        const int h = viewport()->height();
        int zone = 0;
        if (pos.y() < EdgeZone)
            zone = 1;
        else if (pos.y() > h - EdgeZone)
            zone = 2;
        else if (pos.x() < EdgeZone)
            zone = 3;
        else if (pos.x() > w - EdgeZone)
            zone = 4;
        if (zone != scrollDirection) {
            scrollDirection = zone;
            if (zone != 0)
                scrollTimer.start();
            else
                scrollTimer.stop();
        }
    } else if (event->button() == Qt::NoButton) {
        const bool overPlayer = theController && theController->ItemAt(mapToScene(pos));
        viewport()->setCursor(overPlayer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void MyGraphicsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt = mapToScene(event->position().toPoint());
    // The keyboard carries on from the position last clicked.
    if (event->button() == Qt::LeftButton && Document()) {
        if (PlayerNode *position = PositionOf(Document()->ItemAt(*pressedAt))) {
            RepaintMarks();
            Remember(focus, position);
            RepaintMarks();
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void MyGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    bool dropped = false;
    if (event->button() == Qt::LeftButton) {
        pressedAt.reset();
        // The drop ends the gesture, so the view must not keep scrolling.
        scrollTimer.stop();
        scrollDirection = 0;
        if (feedbackPath) {
            if (feedbackPath->scene())
                feedbackPath->scene()->removeItem(feedbackPath);
            delete feedbackPath;
            feedbackPath = nullptr;

            PlayerNode *source = PositionOf(dragSource);
            PlayerNode *target = PositionOf(dragTarget);
            dragSource = nullptr;
            dragTarget = nullptr;
            Drop(source, target);
            dropped = true;
        }
    }
    QGraphicsView::mouseReleaseEvent(event);
    // The press selected the dragged player; once dropped, a frame on it
    // would only stand in the way.
    if (dropped && scene())
        scene()->clearSelection();
}

void MyGraphicsView::Drop(PlayerNode *source, PlayerNode *target)
{
    if (theController->CanMakeMatch(target, source))
        theController->MakeMatch(target, source);
}

QSizeF MyGraphicsView::RoomFor(const QSizeF &drawing) const
{
    // As QGraphicsView decides which scroll bars it shows: one bar's room
    // may make the other needed.
    int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this))
        bar += 2 * frameWidth();
    const double zoom = Zoom();
    const QSize most = maximumViewportSize();
    const QSizeF shown = drawing * zoom;
    bool across = shown.width() > most.width();
    bool down = shown.height() > most.height();
    if (across && !down)
        down = shown.height() > most.height() - bar;
    if (down && !across)
        across = shown.width() > most.width() - bar;
    return QSizeF(Within(most.width() - (down ? bar : 0), zoom), Within(most.height() - (across ? bar : 0), zoom));
}

void MyGraphicsView::ShowArea(const QRectF &area)
{
    // Every change of the drawing ends here.
    if (showsArea && area == sceneRect())
        return;
    showsArea = true;
    setSceneRect(area);
    emit zoomChanged();
}

Controller *MyGraphicsView::Document() const
{
    return theController && theController->view == this ? theController : nullptr;
}

void MyGraphicsView::ReadCursor()
{
    const Controller &document = *Document();
    const auto now = std::make_tuple(document.playersVersion, document.rowsVersion, document.structure);
    if (cursorRead == now)
        return;
    cursor.Read(document.playerNodes);
    cursorRead = now;
}

void MyGraphicsView::Remember(Spot &spot, PlayerNode *node)
{
    spot = {};
    if (!node)
        return;
    spot.node = node;
    spot.key = KeyOf(node);
    spot.level = node->level;
    spot.row = node->FirstLeaf()->info->index;
}

PlayerNode *MyGraphicsView::Find(Spot &spot, bool nearest)
{
    Controller *document = Document();
    if (!document || !spot.node)
        return nullptr;
    // A node that still has its item is alive, and with its key it is still
    // the same position; only otherwise are the positions read again.
    if (document->ItemOf(spot.node) && KeyOf(spot.node) == spot.key) {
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

PlayerNode *MyGraphicsView::FocusedPosition()
{
    if (PlayerNode *position = Find(focus, true))
        return position;
    Controller *document = Document();
    if (!document || document->playerNodes.isEmpty())
        return nullptr;
    ReadCursor();
    Remember(focus, cursor.At(0));
    return focus.node;
}

PlayerNode *MyGraphicsView::MarkedPosition()
{
    return Find(mark, false);
}

bool MyGraphicsView::TakesKey(const QKeyEvent *event)
{
    Controller *document = Document();
    if (!document || document->playerNodes.isEmpty() || !scene())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Tab brings the keyboard back from the Add Player button; the other
    // keys are the button's while it has the focus.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
    if (scene()->focusItem())
        return false;
    switch (key) {
    case Qt::Key_F10:
        return modifiers == Qt::ShiftModifier;
    case Qt::Key_Escape:
        return modifiers == Qt::NoModifier && MarkedPosition();
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Delete:
    case Qt::Key_Menu:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

bool MyGraphicsView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && TakesKey(static_cast<QKeyEvent *>(event))) {
        // The window's shortcuts must not take the keys that work the bracket.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab moves between the positions and never out of the view while
        // there are any; Ctrl+Tab still goes on to the tab widget, which
        // turns to the next page, and a click moves the focus anywhere.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && TakesKey(key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void MyGraphicsView::keyPressEvent(QKeyEvent *event)
{
    if (!TakesKey(event)) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    Controller &document = *Document();
    PlayerNode *at = FocusedPosition();
    const auto step = [this, at](qsizetype (BracketCursor::*move)(qsizetype) const) {
        ReadCursor();
        MoveFocus(cursor.At((cursor.*move)(cursor.IndexOf(at))));
    };
    switch (event->key()) {
    case Qt::Key_Tab:
        scene()->setFocusItem(nullptr);
        step(event->modifiers() & Qt::ShiftModifier ? &BracketCursor::Previous : &BracketCursor::Next);
        break;
    case Qt::Key_Backtab:
        scene()->setFocusItem(nullptr);
        step(&BracketCursor::Previous);
        break;
    case Qt::Key_Up:
        step(&BracketCursor::Up);
        break;
    case Qt::Key_Down:
        step(&BracketCursor::Down);
        break;
    case Qt::Key_Right:
        cameFrom = at;
        MoveFocus(BracketCursor::Right(at));
        break;
    case Qt::Key_Left:
        MoveFocus(BracketCursor::Left(at, cameFrom));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // As a double-click on the position does.
        if (at->info)
            document.EditPlayer(at->info);
        KeepFocusInSight();
        break;
    case Qt::Key_Delete:
        // As the position's menu's Delete does.
        document.DeleteNode(at);
        RepaintMarks();
        KeepFocusInSight();
        break;
    case Qt::Key_Space:
        RepaintMarks();
        if (PlayerNode *marked = MarkedPosition()) {
            Remember(mark, nullptr);
            Drop(marked, at);
            KeepFocusInSight();
        } else {
            Remember(mark, at);
        }
        RepaintMarks();
        break;
    case Qt::Key_Escape:
        RepaintMarks();
        Remember(mark, nullptr);
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        OpenMenu(at);
        break;
    default:
        break;
    }
}

void MyGraphicsView::contextMenuEvent(QContextMenuEvent *event)
{
    // Where the platform turns the Menu key into a menu request of its own,
    // the key press that comes with it opens the focused position's menu.
    if (event->reason() == QContextMenuEvent::Keyboard && Document() && scene() && !scene()->focusItem()
        && FocusedPosition()) {
        event->accept();
        return;
    }
    QGraphicsView::contextMenuEvent(event);
}

void MyGraphicsView::OpenMenu(PlayerNode *position)
{
    auto *item = qgraphicsitem_cast<Player *>(Document()->ItemOf(position));
    if (!item)
        return;
    ensureVisible(item, FocusMargin, FocusMargin);
    const QPoint centre = mapFromScene(item->sceneBoundingRect().center());
    // The command chosen may destroy the item: nothing of it is used after.
    item->ExecMenu(viewport()->mapToGlobal(centre));
}

void MyGraphicsView::MoveFocus(PlayerNode *to)
{
    RepaintMarks();
    Remember(focus, to);
    RepaintMarks();
    KeepFocusInSight();
}

void MyGraphicsView::KeepFocusInSight()
{
    PlayerNode *position = FocusedPosition();
    if (Item *item = position ? Document()->ItemOf(position) : nullptr)
        ensureVisible(item, FocusMargin, FocusMargin);
}

void MyGraphicsView::focusInEvent(QFocusEvent *event)
{
    Controller *document = Document();
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && document && !document->playerNodes.isEmpty() && scene()) {
        // The scene would hand a focus that comes by Tab on to the Add
        // Player button; the positions come first.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QGraphicsView::focusInEvent(&plain);
        scene()->setFocusItem(nullptr);
    } else {
        QGraphicsView::focusInEvent(event);
    }
    // Back from the find bar, the keyboard carries on from the player found.
    if (document && scene()) {
        const QList<QGraphicsItem *> selected = scene()->selectedItems();
        if (selected.size() == 1) {
            if (PlayerNode *found = PositionOf(qgraphicsitem_cast<Player *>(selected.first())))
                Remember(focus, found);
        }
    }
    RepaintMarks();
}

void MyGraphicsView::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView::focusOutEvent(event);
    RepaintMarks();
}

QRect MyGraphicsView::FrameRect(const QRectF &sceneRect, int pad) const
{
    return mapFromScene(sceneRect).boundingRect().adjusted(-pad, -pad, pad, pad);
}

void MyGraphicsView::RepaintMarks()
{
    // Frames are a few pixels wide: a little more than their rectangles.
    const auto repaint = [this](const QRectF &sceneRect) {
        if (!sceneRect.isNull())
            viewport()->update(FrameRect(sceneRect, FocusPad + 2));
    };
    repaint(focusShown);
    repaint(markShown);
    Controller *document = Document();
    if (!document)
        return;
    for (PlayerNode *position : {FocusedPosition(), MarkedPosition()}) {
        if (Item *item = position ? document->ItemOf(position) : nullptr)
            repaint(item->sceneBoundingRect());
    }
}

void MyGraphicsView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    focusShown = QRectF();
    markShown = QRectF();
    Controller *document = Document();
    if (!document)
        return;
    PlayerNode *marked = MarkedPosition();
    // Like the focus frames of other widgets, the focus mark shows only
    // while the view has the keyboard and the Add Player button does not.
    PlayerNode *focused = hasFocus() && scene() && !scene()->focusItem() ? FocusedPosition() : nullptr;
    const Item *markedItem = marked ? document->ItemOf(marked) : nullptr;
    const Item *focusedItem = focused ? document->ItemOf(focused) : nullptr;
    if (!markedItem && !focusedItem)
        return;

    painter->save();
    // In the viewport's pixels, so the frames keep their width at any zoom.
    painter->resetTransform();
    const QColor highlight = palette().color(QPalette::Highlight);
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

void MyGraphicsView::scrollView()
{
    QScrollBar *bar = nullptr;
    int step = 0;
    switch (scrollDirection) {
    case 1: bar = verticalScrollBar(); step = -1; break;
    case 2: bar = verticalScrollBar(); step = 1; break;
    case 3: bar = horizontalScrollBar(); step = -1; break;
    case 4: bar = horizontalScrollBar(); step = 1; break;
    default:
        scrollTimer.stop();
        return;
    }
    bar->setSliderPosition(bar->sliderPosition() + step * bar->singleStep());
    if (bar->sliderPosition() >= bar->maximum() || bar->sliderPosition() <= bar->minimum())
        scrollTimer.stop();
    UpdateDragFeedback();
}

void MyGraphicsView::UpdateDragFeedback()
{
    if (!theController || !scene())
        return;
    // The drag takes the player pressed, at the first move, or none: a
    // sweep from elsewhere must not pick up whatever it crosses.
    if (!dragSource) {
        if (pressedAt)
            dragSource = theController->ItemAt(*pressedAt);
        pressedAt.reset();
        if (!dragSource)
            return;
    }
    const QPointF p = mapToScene(lastMousePos);
    Item *hit = theController->ItemAt(p);
    if (feedbackPath && hit && hit == dragTarget)
        return; // the path is already right
    dragTarget = hit == dragSource ? nullptr : hit;

    PlayerNode *source = PositionOf(dragSource);
    PlayerNode *target = PositionOf(dragTarget);
    const QPointF s = source->Position() + QPointF(Layout::W, 0);
    const QPointF e = target ? target->Position() + QPointF(Layout::W, 0) : p;
    const double x = qMax(s.x(), e.x()) + theOptions->xSpace / 2;

    QPainterPath path(s);
    path.lineTo(x, s.y());
    path.lineTo(x, e.y());
    path.lineTo(e);

    if (!feedbackPath)
        feedbackPath = scene()->addPath(QPainterPath(), dragPen, Qt::NoBrush);
    if (!target)
        feedbackPath->setPen(dragPen);
    else if (source != target && theController->CanMakeMatch(target, source))
        feedbackPath->setPen(validPen);
    else
        feedbackPath->setPen(invalidPen);
    feedbackPath->setPath(path);
}
