#include "scene/scenebutton.h"

#include <QFocusEvent>

SceneButton::SceneButton(const QIcon &icon, const QString &text) : QPushButton(icon, text) {}

void SceneButton::focusInEvent(QFocusEvent *event)
{
    // A click shows no frame, as on any button; the keyboard does.
    setAttribute(Qt::WA_KeyboardFocusChange, event->reason() != Qt::MouseFocusReason);
    QPushButton::focusInEvent(event);
}
