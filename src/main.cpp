/*
 * Opens one maximized main window and runs the event loop until the application exits.
 */
#include <QApplication>

#include "mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    window.showMaximized();
    return app.exec();
}
