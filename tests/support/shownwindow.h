#ifndef SHOWNWINDOW_H
#define SHOWNWINDOW_H

#include <memory>

class MainWindow;

// The program's main window for one test function: made afresh, shown at
// 900 x 700 and gone again, whether the test holds it as a member started
// in init() or as a local.
class ShownWindow
{
public:
    ShownWindow();
    ~ShownWindow();
    ShownWindow(const ShownWindow &) = delete;
    ShownWindow &operator=(const ShownWindow &) = delete;

    // A new window in place of any earlier one; false when it never reaches
    // the screen.
    [[nodiscard]] bool Start();
    void End();

    MainWindow *get() const { return window.get(); }
    MainWindow &operator*() const { return *window; }
    MainWindow *operator->() const { return window.get(); }

private:
    std::unique_ptr<MainWindow> window;
};

#endif // SHOWNWINDOW_H
