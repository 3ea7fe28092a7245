#ifndef SELECTIONHIDDEN_H
#define SELECTIONHIDDEN_H

#include <QList>

class QGraphicsItem;
class QGraphicsScene;

// Paper and files show the bracket, not what happens to be selected on
// screen (a player found or dragged keeps a frame): while one of these lives,
// nothing in the scene is selected; the selection comes back when it goes.
class SelectionHidden
{
public:
    explicit SelectionHidden(QGraphicsScene *scene);
    ~SelectionHidden();
    SelectionHidden(const SelectionHidden &) = delete;
    SelectionHidden &operator=(const SelectionHidden &) = delete;

private:
    QList<QGraphicsItem *> selected;
};

#endif // SELECTIONHIDDEN_H
