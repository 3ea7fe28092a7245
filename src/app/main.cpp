#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTimer>

#include "app/mainwindow.h"

namespace {

// Waits in an event loop rather than spinning, so the splash keeps being
// painted without burning a core for two seconds.
void KeepUp(int milliseconds)
{
    QElapsedTimer stopwatch;
    stopwatch.start();
    while (stopwatch.elapsed() < milliseconds) {
        QEventLoop wait;
        QTimer::singleShot(milliseconds - int(stopwatch.elapsed()), &wait, &QEventLoop::quit);
        wait.exec();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    const QPixmap pixmap(QStringLiteral(":/images/splash.png"));
    QSplashScreen splash(pixmap);
    splash.show();
    KeepUp(2000);

    MainWindow window;
    window.showMaximized();
    splash.finish(&window);
    // Recovered changes come first: a document named on the command line
    // then replaces them only after the question whether to save them.
    window.OfferRecovery();
    if (const std::optional<QString> document = DocumentArgument(QCoreApplication::arguments()))
        window.fileOpenUtility->OpenFile(*document);

    return app.exec();
}
