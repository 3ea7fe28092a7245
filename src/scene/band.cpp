#include "scene/band.h"

Band::Band()
{
    setFlag(ItemContainsChildrenInShape);
    // Clicks go to the positions and the button, never to a band.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(-1);
}

QRectF Band::boundingRect() const
{
    return extent;
}

void Band::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

void Band::Refit()
{
    if (!stale)
        return;
    stale = false;
    // Each child covers its own parts, so its extent stands for them all.
    QRectF now;
    for (const QGraphicsItem *child : std::as_const(members))
        now |= child->boundingRect().translated(child->pos());
    if (now == extent)
        return;
    prepareGeometryChange();
    extent = now;
}

QVariant Band::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemChildAddedChange) {
        members.append(value.value<QGraphicsItem *>());
        stale = true;
    } else if (change == ItemChildRemovedChange) {
        members.removeOne(value.value<QGraphicsItem *>());
        stale = true;
    }
    return QGraphicsItem::itemChange(change, value);
}
