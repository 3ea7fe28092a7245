#ifndef BAND_H
#define BAND_H

#include <QGraphicsItem>
#include <QList>
#include <QRectF>

// A stretch of rows of the drawing: the parent of every item drawn there.
//
// The scene's index files only the bands: filing every item would file
// every moved item again, and a Delete near the top of a big bracket moves
// every row below it. The bands, few and each covering its children, are
// what painting and the scene's searches look at; a band that misses the
// area is skipped with all its items. A band stays at the origin, so its
// children's positions are the scene's.
class Band : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };
    Band();

    int type() const override { return Type; }
    // The children's extent as of the last Refit().
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // A child moved, came, went or changed its extent.
    void Stale() { stale = true; }
    // Takes the children's extent again if one changed.
    void Refit();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // The children as they come and go, kept here in any order: Qt's own
    // list is sorted again on every reading after a child joined.
    QList<QGraphicsItem *> members;
    QRectF extent;
    bool stale = false;
};

#endif // BAND_H
