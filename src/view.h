#ifndef VIEW_H
#define VIEW_H

#include <QGraphicsView>
#include <QPen>
#include <QPoint>
#include <QTimer>

class Item;
class QGraphicsPathItem;

// The bracket view: shows the scene and turns a drag from one player item
// onto another into a match.
class MyGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    MyGraphicsView(QGraphicsScene *scene, QWidget *parent);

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

private slots:
    void scrollView();

private:
    void UpdateDragFeedback();
};

#endif // VIEW_H
