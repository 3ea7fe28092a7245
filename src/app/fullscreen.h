#ifndef FULLSCREEN_H
#define FULLSCREEN_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <optional>

class MainWindow;
class MyGraphicsView;
class QShortcut;
class QWidget;

// Full Screen, for a projector: the drawing alone on the whole screen,
// fitted to it, without menus, tables, toolbars or status bar. Leaving it
// (Full Screen again or Esc) brings the window back as it was: its place and
// size, the bars and the table shown, and the drawing's zoom and scrolling.
class FullScreen : public QObject
{
    Q_OBJECT
public:
    explicit FullScreen(MainWindow *window);

    bool IsOn() const { return before.has_value(); }
    void Toggle();
    void Enter();
    void Leave();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What leaving puts back.
    struct Before
    {
        QRect geometry;
        Qt::WindowStates state;
        // The window's bars that were shown and are hidden now.
        QList<QPointer<QWidget>> hidden;
        int tab;
        bool documentMode;
        // The view shown then: a document opened meanwhile has another.
        QPointer<MyGraphicsView> view;
        int frameShape;
        double zoom;
        int horizontal;
        int vertical;
    };

    void Fit();

    MainWindow *window;
    QShortcut *escape;
    std::optional<Before> before;
};

#endif // FULLSCREEN_H
