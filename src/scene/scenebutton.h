#ifndef SCENEBUTTON_H
#define SCENEBUTTON_H

#include <QPushButton>

// A push button shown in a graphics scene that, like any other button,
// shows when it has the keyboard focus. In a scene it is a window of its
// own, one that never hears of the keyboard moving the focus, which is
// what makes the style draw the focus frame.
class SceneButton : public QPushButton
{
    Q_OBJECT
public:
    SceneButton(const QIcon &icon, const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

#endif // SCENEBUTTON_H
