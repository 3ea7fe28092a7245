#include "shownwindow.h"

#include <QTest>

#include "app/mainwindow.h"

ShownWindow::ShownWindow() = default;

ShownWindow::~ShownWindow() = default;

// 900 x 700 leaves room enough for the drawings under test.
bool ShownWindow::Start()
{
    // The earlier window goes first: the program has one controller at a time.
    window.reset();
    window = std::make_unique<MainWindow>();
    window->resize(900, 700);
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

void ShownWindow::End()
{
    window.reset();
}
