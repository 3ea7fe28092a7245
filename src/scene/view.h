#ifndef VIEW_H
#define VIEW_H

#include <QGraphicsView>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QTimer>

#include <optional>

#include "scene/bracketkeyboard.h"

class Controller;
class Item;
class PlayerNode;
class QGraphicsPathItem;

// The bracket view: shows the scene, zooms, and turns a drag from one
// player item onto another into a match. The keyboard works the bracket
// too (BracketKeyboard): the view hands it the key, focus, context-menu and
// foreground-paint events.
class MyGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    MyGraphicsView(QGraphicsScene *scene, QWidget *parent);

    // Zooming out stops at MinZoom, or where the whole drawing fits in the
    // viewport if that is smaller: a big bracket can always be seen whole.
    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 4.0;
    // Scene units to screen pixels: 1 at actual size.
    double Zoom() const;
    // The zoom at which the whole drawing fits in the viewport, at most
    // MaxZoom; MinZoom in a view without room.
    double FitZoom() const;
    // The smallest zoom: MinZoom, or FitZoom if that is smaller.
    double LeastZoom() const;
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    // Sets the zoom, kept within LeastZoom and MaxZoom, about the viewport
    // point `anchor`: the part of the drawing under it stays there.
    void SetZoom(double zoom, const QPoint &anchor);
    // About the middle of the viewport.
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    // The whole drawing in the viewport, as large as it fits.
    void FitToWindow();
    // Keeps a band of the given height above the drawing free for a bar
    // over it, so that the drawing's top rows can still be scrolled into
    // sight below the bar.
    void ReserveTop(int height);
    // The viewport's size in scene units that is left to show a drawing of
    // the given size (in scene units), once the scroll bars that the drawing
    // needs have taken their room.
    QSizeF RoomFor(const QSizeF &drawing) const;
    // The part of the scene the view shows and scrolls over: the drawing,
    // filling the viewport. The scene's own rectangle may be larger.
    void ShowArea(const QRectF &area);

    // Drops the source position onto the target, as a drag does: a match,
    // a swap of entries or a move of rows, whichever the two allow.
    void Drop(PlayerNode *source, PlayerNode *target);
    // The keyboard's focused and marked positions (BracketKeyboard).
    PlayerNode *FocusedPosition();
    PlayerNode *MarkedPosition();

    QGraphicsPathItem *feedbackPath = nullptr;
    Item *dragSource = nullptr;
    Item *dragTarget = nullptr;
    QPoint lastMousePos;
    QPen dragPen;
    QPen validPen;
    QPen invalidPen;
    int scrollDirection = 0;
    QTimer scrollTimer;

signals:
    // The zoom changed, or the drawing or the viewport did, and with them
    // how far the view can zoom.
    void zoomChanged();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // With Ctrl held, zooms about the mouse pointer.
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void scrollView();

private:
    void UpdateDragFeedback();
    // Whether the view has its own area (ShowArea) rather than the scene's.
    bool showsArea = false;
    // The rectangle the whole drawing takes in the scene.
    QRectF Drawing() const;
    // The controller of the document this view shows; null while none does.
    Controller *Document() const;

    // Where the left button went down, in scene units, until a move decides
    // whether a player lies there to drag: a drag starts from there or not
    // at all.
    std::optional<QPointF> pressedAt;
    BracketKeyboard keyboard;
};

#endif // VIEW_H
