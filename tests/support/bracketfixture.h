#ifndef BRACKETFIXTURE_H
#define BRACKETFIXTURE_H

#include <QPoint>
#include <QString>
#include <functional>

class Controller;
class Item;
class Match;
class MatchNode;
class MyGraphicsView;
class Player;
class PlayerNode;
class QAction;
class QMenu;
class QWidget;

// Helpers for tests that work on the bracket drawing of a real main window.
namespace BracketFixture {

PlayerNode *AddPlayer(Controller &controller, const QString &name, const QString &memo = QString(),
                      const QString &logoFile = QString());

Player *PlayerItem(const Controller &controller, const PlayerNode *node);
Match *MatchItem(const Controller &controller, const MatchNode *match);

// A point of the viewport that lies on the item (the middle of its
// bounding rectangle), after scrolling it into sight.
QPoint ViewportPoint(MyGraphicsView &view, const Item *item);

// Runs `handle` on the next modal dialog as soon as it is shown. Call it
// right before the code that opens the dialog.
void OnNextModal(std::function<void(QWidget *)> handle);

// Handles the next popup menu: `choose` inspects the menu and returns the
// action to pick (in the menu or one of its submenus), or null to dismiss.
void OnNextPopupMenu(std::function<QAction *(QMenu *)> choose);

// Opens the context menu of the item through the view's viewport.
void OpenContextMenu(MyGraphicsView &view, const Item *item);

} // namespace BracketFixture

#endif // BRACKETFIXTURE_H
