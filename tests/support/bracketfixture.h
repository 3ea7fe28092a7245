#ifndef BRACKETFIXTURE_H
#define BRACKETFIXTURE_H

#include <QDialogButtonBox>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class Controller;
class Item;
class Match;
class MatchNode;
class MyGraphicsView;
class Player;
struct PlayerInfo;
class PlayerNode;
class QAction;
class QMenu;
class QSize;
class QTemporaryDir;

// Helpers for tests that work on real widgets: players and their items in
// the bracket drawing, points of the view, and answering the program's own
// dialogs and popup menus as the user would.
namespace BracketFixture {

// Writes a plain image of the given size into the folder, for a logo.
QString WriteImage(const QTemporaryDir &dir, const QString &name, const QSize &size);

// The names of the records, in the order given.
QStringList Names(const QVector<PlayerInfo *> &records);

PlayerNode *AddPlayer(Controller &controller, const QString &name, const QString &memo = QString(),
                      const QString &logoFile = QString());

// A name in Chinese and one in rich text, with the plain text of the latter:
// the names that every written form of a bracket must keep.
extern const QString ChineseName;
extern const QString RichName;
extern const QString RichNamePlain;

// Numbered players ("Player 1", ...), the first named ChineseName and the
// middle one RichName, arranged and decided for the upper entry throughout;
// the names as stored, in entry order.
QStringList NamedBracket(Controller &controller, int players);

Player *PlayerItem(const Controller &controller, const PlayerNode *node);
Match *MatchItem(const Controller &controller, const MatchNode *match);

// A point of the viewport that lies on the item (the middle of its
// bounding rectangle), after scrolling it into sight.
QPoint ViewportPoint(MyGraphicsView &view, const Item *item);

// The dialog's child of that name. A missing one ends the test program,
// naming both, since nothing after it could run.
template<typename T>
T *Child(QWidget *dialog, const char *name)
{
    T *child = dialog->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("the dialog %s has no %s", qPrintable(dialog->objectName()), name);
    return child;
}

// Presses one of the dialog's standard buttons.
void Press(QWidget *dialog, QDialogButtonBox::StandardButton which);

// Runs `handle` on the next modal dialog as soon as it is shown. Call it
// right before the code that opens the dialog.
void OnNextModal(std::function<void(QWidget *)> handle);

// The same for a dialog that may never open: it answers only while it lives,
// so nothing is left waiting for a later dialog, and tells whether one came.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget *)> handle);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer &) = delete;
    ModalAnswer &operator=(const ModalAnswer &) = delete;

    bool Shown() const { return shown; }

private:
    QPointer<QTimer> timer;
    bool shown = false;
};

// Handles the next popup menu: `choose` inspects the menu and returns the
// action to pick (in the menu or one of its submenus), or null to dismiss.
void OnNextPopupMenu(std::function<QAction *(QMenu *)> choose);

// Opens the context menu of the item through the view's viewport.
void OpenContextMenu(MyGraphicsView &view, const Item *item);

} // namespace BracketFixture

#endif // BRACKETFIXTURE_H
