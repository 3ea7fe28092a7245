#ifndef VIEW_H
#define VIEW_H

#include <QGraphicsView>
#include <QPen>
#include <QPoint>
#include <QTimer>

class Item;
class QGraphicsPathItem;

// The bracket view: shows the scene, zooms, and turns a drag from one
// player item onto another into a match.
class MyGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    MyGraphicsView(QGraphicsScene *scene, QWidget *parent);

    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 4.0;
    // Scene units to screen pixels: 1 at actual size.
    double Zoom() const;
    // Sets the zoom, kept within MinZoom and MaxZoom, about the viewport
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
    void ReserveTop(int height) { setViewportMargins(0, height, 0, 0); }

    QGraphicsPathItem *feedbackPath = nullptr;
    Item *dragSource = nullptr;
    Item *dragTarget = nullptr;
    QPoint lastMousePos;
    QPen dragPen;
    QPen validPen;
    QPen invalidPen;
    int scrollDirection = 0;
    QTimer scrollTimer;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // With Ctrl held, zooms about the mouse pointer.
    void wheelEvent(QWheelEvent *event) override;

private slots:
    void scrollView();

private:
    void UpdateDragFeedback();
};

#endif // VIEW_H
