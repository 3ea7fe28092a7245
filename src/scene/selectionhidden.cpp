/*
 * Unselects the scene's selected items when built and reselects those same items when destroyed,
 * so nothing shows selected meanwhile.
 */
#include "scene/selectionhidden.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

// A null scene leaves the list empty, so neither end changes anything.
SelectionHidden::SelectionHidden(QGraphicsScene *scene) : selected(scene ? scene->selectedItems() : QList<QGraphicsItem *>())
{
    for (QGraphicsItem *item : std::as_const(selected))
        item->setSelected(false);
}

SelectionHidden::~SelectionHidden()
{
    for (QGraphicsItem *item : std::as_const(selected))
        item->setSelected(true);
}
