/*
 * Test helpers that drive real widgets. They find player and match items, give viewport points on
 * them, and answer dialogs and popup menus the program opens. Dialogs and menus are answered by
 * WhenShown, which polls a 10 ms timer until a visible widget turns up and then hands it to a
 * handler once. OnNextModal polls until a dialog comes, while a ModalAnswer stops polling when it
 * is destroyed. NamedBracket builds a complete decided bracket with the special names that written
 * forms must keep.
 */
#include "bracketfixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/controller.h"
#include "scene/item.h"
#include "scene/view.h"

namespace BracketFixture {

namespace {

// Polls until `ready` yields a widget, then hands it on once. Polling (and
// not a zero timer) copes with dialogs and menus that appear only after
// other events have been processed. Returns the polling timer, which goes
// away by itself once it has handed a widget on.
QTimer *WhenShown(std::function<QWidget *()> ready, std::function<void(QWidget *)> handle)
{
    // The timer is owned by the application, not by a caller, so it outlives the calling scope.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, handle] {
        QWidget *widget = ready();
        if (!widget || !widget->isVisible())
            return;
        // Stopping before handle runs keeps further ticks from handing on the same widget again if
        // the handler enters a nested event loop. deleteLater is used because this runs inside the
        // timer's own timeout.
        timer->stop();
        timer->deleteLater();
        handle(widget);
    });
    timer->start();
    return timer;
}

QWidget *ActiveModal()
{
    return QApplication::activeModalWidget();
}

} // namespace

QString WriteImage(const QTemporaryDir &dir, const QString &name, const QSize &size)
{
    // The image format follows the suffix of `name`, and a failed save is not reported.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

QStringList Names(const QVector<PlayerInfo *> &records)
{
    QStringList names;
    for (const PlayerInfo *record : records)
        names << record->name;
    return names;
}

PlayerNode *AddPlayer(Controller &controller, const QString &name, const QString &memo, const QString &logoFile)
{
    PlayerInfo info;
    info.name = name;
    info.memo = memo;
    info.logoFile = logoFile;
    return controller.AddPlayer(info);
}

Player *PlayerItem(const Controller &controller, const PlayerNode *node)
{
    // A linear search through every item. The cast relies on every item that is not a match being
    // a Player. Null when no item shows the node.
    for (Item *item : controller.items) {
        if (!item->IsMatch() && item->GetNode() == node)
            return static_cast<Player *>(item);
    }
    return nullptr;
}

Match *MatchItem(const Controller &controller, const MatchNode *match)
{
    for (Item *item : controller.items) {
        if (item->IsMatch() && item->GetNode() == match)
            return static_cast<Match *>(item);
    }
    return nullptr;
}

QPoint ViewportPoint(MyGraphicsView &view, const Item *item)
{
    // The item's rectangle is moved by its position into scene coordinates. Mapping comes after
    // ensureVisible, since the scrolling changes where the point lies in the viewport.
    const QRectF rect = item->boundingRect().translated(item->pos());
    view.ensureVisible(rect, 10, 10);
    return view.mapFromScene(rect.center());
}

void Press(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    Child<QDialogButtonBox>(dialog, "buttonBox")->button(which)->click();
}

void OnNextModal(std::function<void(QWidget *)> handle)
{
    WhenShown(ActiveModal, std::move(handle));
}

ModalAnswer::ModalAnswer(std::function<void(QWidget *)> handle)
    : timer(WhenShown(ActiveModal, [this, handle](QWidget *widget) {
          shown = true;
          handle(widget);
      }))
{
}

ModalAnswer::~ModalAnswer()
{
    // When the timer has already handed a dialog on and deleted itself, the QPointer is null and
    // nothing is deleted.
    delete timer.data();
}

void OnNextPopupMenu(std::function<QAction *(QMenu *)> choose)
{
    WhenShown([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); },
              [choose](QWidget *widget) {
                  auto *menu = static_cast<QMenu *>(widget);
                  QAction *action = choose(menu);
                  if (!action) {
                      QTest::keyClick(menu, Qt::Key_Escape);
                      return;
                  }
                  // A top-level action is chosen by making it active and pressing Return.
                  if (menu->actions().contains(action)) {
                      menu->setActiveAction(action);
                      QTest::keyClick(menu, Qt::Key_Return);
                      return;
                  }
                  // Only one level of submenus is searched: Right opens the entry's submenu, and
                  // Return picks the action there. An action found nowhere dismisses the menu, as
                  // null does.
                  for (QAction *entry : menu->actions()) {
                      QMenu *submenu = entry->menu();
                      if (!submenu || !submenu->actions().contains(action))
                          continue;
                      menu->setActiveAction(entry);
                      QTest::keyClick(menu, Qt::Key_Right);
                      submenu->setActiveAction(action);
                      QTest::keyClick(submenu, Qt::Key_Return);
                      return;
                  }
                  QTest::keyClick(menu, Qt::Key_Escape);
              });
}

void OpenContextMenu(MyGraphicsView &view, const Item *item)
{
    const QPoint pos = ViewportPoint(view, item);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view.viewport()->mapToGlobal(pos));
    // sendEvent delivers the event at once rather than queueing it.
    QApplication::sendEvent(view.viewport(), &event);
}

// Read as UTF-8 so that the non-ASCII source text becomes the right characters.
const QString ChineseName = QString::fromUtf8("张伟");
const QString RichName = QStringLiteral("<b>Rich</b> <i>Name</i>");
const QString RichNamePlain = QStringLiteral("Rich Name");

QStringList NamedBracket(Controller &controller, int players)
{
    QStringList names;
    for (int i = 1; i <= players; ++i)
        names << QStringLiteral("Player %1").arg(i);
    // With a single player both indices are 0, so RichName replaces ChineseName. For 4 players the
    // names are ChineseName, "Player 2", RichName, "Player 4".
    names[0] = ChineseName;
    names[players / 2] = RichName;
    for (const QString &name : std::as_const(names))
        AddPlayer(controller, name);
    controller.ArrangeBrackets(false);
    // A copy is iterated, so the loop does not depend on the controller's list staying unchanged
    // while winners are set.
    const QList<MatchNode *> matches = controller.matches;
    for (MatchNode *match : matches)
        controller.SetWinner(match, 0);
    return names;
}

} // namespace BracketFixture
