/*
 * Shows the bracket scene, zooms it, and turns a drag between two player items into a match. Every
 * zoom goes through SetZoom, which rescales, has the controller relayout when this is its view,
 * and then scrolls so the anchored point stays put. While the left button is held, each move
 * records the pointer and calls UpdateDragFeedback, which picks the source and target items and
 * draws a path between them. A pointer near an edge starts scrollTimer, and each scrollView tick
 * also refreshes the path. Releasing the button removes the path and makes the match if the
 * controller allows it.
 */
#include "view.h"

#include <QGraphicsPathItem>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "controller.h"
#include "item.h"
#include "options.h"

namespace {

// Width of the band along each edge in which a drag scrolls the view.
constexpr int EdgeZone = 30;

// One step of Zoom In or Out, and of one notch of the mouse wheel.
constexpr double ZoomStep = 1.25;

// Only Player items yield a node; a match item or null gives null.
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
    // Without tracking, moves with no button held would not arrive, and the cursor could not
    // change over players.
    viewport()->setMouseTracking(true);
    scrollTimer.setParent(this);
    scrollTimer.setInterval(100);
    connect(&scrollTimer, &QTimer::timeout, this, &MyGraphicsView::scrollView);
}

double MyGraphicsView::Zoom() const
{
    // The transform is always a uniform scale set by SetZoom, so its horizontal factor is the
    // zoom.
    return transform().m11();
}

void MyGraphicsView::SetZoom(double zoom, const QPoint &anchor)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // The scene point under the anchor is taken before rescaling, so that it can be put back under
    // the anchor afterwards.
    const QPointF held = mapToScene(anchor);
    setTransform(QTransform::fromScale(zoom, zoom));
    // The scene fills at least the viewport at the new scale.
    if (theController && theController->view == this)
        theController->Relayout();
    // How far that point moved on screen. For example, with the anchor at (100,100) and the point
    // now shown at (150,130), the bars advance by 50 and 30.
    const QPointF drift = mapFromScene(held) - QPointF(anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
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
    if (!scene())
        return;
    const QRectF drawing =
        theController && theController->view == this ? theController->DrawingRect() : scene()->itemsBoundingRect();
    // Returning here keeps an empty drawing from dividing by zero below.
    if (drawing.isEmpty())
        return;
    // The size the viewport would have without scroll bars. The smaller ratio makes both sides
    // fit: with room 800x600 and a drawing of 1600x600, the zoom is min(0.5, 1) = 0.5. SetZoom
    // still clamps, so a very large drawing may stay larger than the room.
    const QSize room = maximumViewportSize();
    SetZoom(std::min(room.width() / drawing.width(), room.height() / drawing.height()), viewport()->rect().center());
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
        // 0 means no scrolling, and 1 to 4 mean top, bottom, left and right. Top and bottom win in
        // a corner.
        int zone = 0;
        if (pos.y() < EdgeZone)
            zone = 1;
        else if (pos.y() > h - EdgeZone)
            zone = 2;
        else if (pos.x() < EdgeZone)
            zone = 3;
        else if (pos.x() > w - EdgeZone)
            zone = 4;
        // The timer is only restarted or stopped when the zone changes, so it keeps its rhythm
        // while the pointer stays in one band.
        if (zone != scrollDirection) {
            scrollDirection = zone;
            if (zone != 0)
                scrollTimer.start();
            else
                scrollTimer.stop();
        }
    } else if (event->button() == Qt::NoButton) {
        // For move events, button() is always NoButton, so this covers every move without the left
        // button.
        const bool overPlayer = theController && theController->ItemAt(mapToScene(pos));
        viewport()->setCursor(overPlayer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QGraphicsView::mouseMoveEvent(event);
}

void MyGraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The drop ends the gesture, so the view must not keep scrolling.
        scrollTimer.stop();
        scrollDirection = 0;
        // The path exists exactly when a drag has a source item, since UpdateDragFeedback creates
        // it when it picks the source.
        if (feedbackPath) {
            if (feedbackPath->scene())
                feedbackPath->scene()->removeItem(feedbackPath);
            delete feedbackPath;
            feedbackPath = nullptr;

            PlayerNode *source = PositionOf(dragSource);
            PlayerNode *target = PositionOf(dragTarget);
            // Both are cleared before MakeMatch, so the view holds no item pointers while the
            // match is being made. The arguments go target first, then source, to both calls.
            dragSource = nullptr;
            dragTarget = nullptr;
            if (theController->CanMakeMatch(target, source))
                theController->MakeMatch(target, source);
        }
    }
    QGraphicsView::mouseReleaseEvent(event);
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
    // Once a bar reaches its end the timer stops, but scrollDirection stays set, so scrolling
    // resumes only after the pointer leaves that band and enters it again.
    if (bar->sliderPosition() >= bar->maximum() || bar->sliderPosition() <= bar->minimum())
        scrollTimer.stop();
    // The scene has moved under a still pointer, so the hit item may have changed.
    UpdateDragFeedback();
}

void MyGraphicsView::UpdateDragFeedback()
{
    if (!theController || !scene())
        return;
    const QPointF p = mapToScene(lastMousePos);
    Item *hit = theController->ItemAt(p);
    // Cases: with no item hit, only an existing drag is affected, and the path then follows the
    // pointer. The first item the pointer reaches becomes the source. Hitting the current target
    // again changes nothing. Any other item becomes the target, and the source itself means no
    // target.
    if (!hit) {
        if (!dragSource)
            return;
        dragTarget = nullptr;
    } else if (!dragSource) {
        dragSource = hit;
    } else if (hit == dragTarget) {
        return;
    } else {
        dragTarget = hit == dragSource ? nullptr : hit;
    }

    PlayerNode *source = PositionOf(dragSource);
    PlayerNode *target = PositionOf(dragTarget);
    const QPointF s = source->Position() + QPointF(Layout::W, 0);
    const QPointF e = target ? target->Position() + QPointF(Layout::W, 0) : p;
    // The path leaves both points to the right. For example, with s=(100,40), e=(100,120) and
    // xSpace 40, it runs (100,40), (120,40), (120,120), (100,120).
    const double x = qMax(s.x(), e.x()) + theOptions->xSpace / 2;

    QPainterPath path(s);
    path.lineTo(x, s.y());
    path.lineTo(x, e.y());
    path.lineTo(e);

    // The first path always has no target, so the dashed pen fits it. Later calls set the pen by
    // validity: dashed with no target, blue when the controller accepts the match, red otherwise.
    if (!feedbackPath) {
        feedbackPath = scene()->addPath(path, dragPen, Qt::NoBrush);
        return;
    }
    if (!target)
        feedbackPath->setPen(dragPen);
    else if (source != target && theController->CanMakeMatch(target, source))
        feedbackPath->setPen(validPen);
    else
        feedbackPath->setPen(invalidPen);
    feedbackPath->setPath(path);
}
