#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <optional>

#include "app/commandline.h"
#include "app/commandlineexport.h"
#include "app/mainwindow.h"
#include "app/startuptranslators.h"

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

QStringList RawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Print(const QString &text)
{
    std::fputs(qPrintable(text), stdout);
    return 0;
}

// The help, the version or the export: the program's exit code.
int RunWindowless(const CommandLine &commandLine)
{
    switch (commandLine.task) {
    case CommandLine::Task::Help:
        return Print(commandLine.HelpText());
    case CommandLine::Task::Version:
        return Print(CommandLine::VersionText());
    case CommandLine::Task::Export:
        return CommandLineExport::Run(commandLine.exportRequest);
    case CommandLine::Task::Window:
        break;
    }
    Q_UNREACHABLE();
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a window the program needs no display: the offscreen platform
    // must be chosen before the application exists, unless one was chosen.
    const bool windowless = CommandLine(RawArguments(argc, argv)).Windowless();
    if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Its messages in the language the window would speak; the window
    // installs its own catalogues.
    std::optional<StartupTranslators> translators;
    if (windowless)
        translators.emplace();
    // Read again without the toolkit's own options, which it has taken out.
    const CommandLine commandLine(QCoreApplication::arguments());
    if (commandLine.Windowless())
        return RunWindowless(commandLine);
    translators.reset();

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
    if (commandLine.document)
        window.fileOpenUtility->OpenFile(*commandLine.document);

    return app.exec();
}
