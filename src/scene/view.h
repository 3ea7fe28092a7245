#ifndef VIEW_H
#define VIEW_H

#include <QGraphicsView>
#include <QPen>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QTimer>

#include <optional>
#include <tuple>

#include "scene/bracketcursor.h"
#include "model/documentstate.h"

class Controller;
class Item;
class PlayerNode;
class QGraphicsPathItem;

// The bracket view: shows the scene, zooms, and turns a drag from one
// player item onto another into a match.
//
// The keyboard works the bracket too: a focus mark on one position moves
// with Tab, Shift+Tab and the arrows; Enter edits its player, the Menu key
// and Shift+F10 open its menu, Delete deletes it, and Space marks it; Space
// on a second position then drops the marked one there, as a drag would.
// Both marks are drawn over the scene by the view alone, so that no print
// or export of the scene ever shows them.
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
    // The position the keyboard works on: after an edit the same one if it
    // still exists, else the nearest; the first while none was chosen. Null
    // when the bracket has no positions.
    PlayerNode *FocusedPosition();
    // The position Space marked; null when none is marked.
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

    void UpdateDragFeedback();
    // Whether the view has its own area (ShowArea) rather than the scene's.
    bool showsArea = false;
    // The rectangle the whole drawing takes in the scene.
    QRectF Drawing() const;
    // The controller of the document this view shows; null while none does.
    Controller *Document() const;
    // Reads the positions again if the document changed since they were read.
    void ReadCursor();
    void Remember(Spot &spot, PlayerNode *node);
    // The spot's position now; failing that, the nearest one if asked, else
    // null (and the spot is dropped).
    PlayerNode *Find(Spot &spot, bool nearest);
    // True for the keys the view takes for its positions in the present state.
    bool TakesKey(const QKeyEvent *event);
    void MoveFocus(PlayerNode *to);
    void KeepFocusInSight();
    void OpenMenu(PlayerNode *position);
    // Repaints where the marks were drawn last and where they are now.
    void RepaintMarks();
    QRect FrameRect(const QRectF &sceneRect, int pad) const;

    // Where the left button went down, in scene units, until a move decides
    // whether a player lies there to drag: a drag starts from there or not
    // at all.
    std::optional<QPointF> pressedAt;
    BracketCursor cursor;
    // The document's playersVersion, rowsVersion and match structure when
    // the cursor read it; none before the first read.
    std::optional<std::tuple<quint64, quint64, quint64>> cursorRead;
    Spot focus;
    Spot mark;
    // The entry that Right last left, for Left to come back to.
    const PlayerNode *cameFrom = nullptr;
    // Scene rectangles of the items the marks were last drawn around.
    QRectF focusShown;
    QRectF markShown;
};

#endif // VIEW_H
