#include "scene/view.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/controller.h"
#include "model/options.h"
#include "scene/item.h"

namespace {

// Width of the band along each edge in which a drag scrolls the view.
constexpr int EdgeZone = 30;

// One step of Zoom In or Out, and of one notch of the mouse wheel.
constexpr double ZoomStep = 1.25;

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
      invalidPen(QBrush(Qt::red), 3),
      keyboard(*this, [this] { return Document(); })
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
    if (event->button() == Qt::LeftButton) {
        pressedAt = mapToScene(event->position().toPoint());
        if (Controller *document = Document())
            keyboard.Pressed(PositionOf(document->ItemAt(*pressedAt)));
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

PlayerNode *MyGraphicsView::FocusedPosition()
{
    return keyboard.FocusedPosition();
}

PlayerNode *MyGraphicsView::MarkedPosition()
{
    return keyboard.MarkedPosition();
}

bool MyGraphicsView::event(QEvent *event)
{
    return keyboard.Event(event) || QGraphicsView::event(event);
}

void MyGraphicsView::keyPressEvent(QKeyEvent *event)
{
    if (!keyboard.KeyPress(event))
        QGraphicsView::keyPressEvent(event);
}

void MyGraphicsView::contextMenuEvent(QContextMenuEvent *event)
{
    if (keyboard.ContextMenu(event)) {
        event->accept();
        return;
    }
    QGraphicsView::contextMenuEvent(event);
}

void MyGraphicsView::focusInEvent(QFocusEvent *event)
{
    // A focus by Tab that goes to the positions comes in as a plain one, or
    // the scene would hand it on to the Add Player button.
    const bool skipsButton = keyboard.SkipsButton(event);
    if (skipsButton) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QGraphicsView::focusInEvent(&plain);
    } else {
        QGraphicsView::focusInEvent(event);
    }
    keyboard.FocusIn(skipsButton);
}

void MyGraphicsView::focusOutEvent(QFocusEvent *event)
{
    QGraphicsView::focusOutEvent(event);
    keyboard.FocusOut();
}

void MyGraphicsView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QGraphicsView::drawForeground(painter, rect);
    keyboard.Paint(painter);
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
