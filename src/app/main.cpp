#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QSplashScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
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

// Whether a window could be shown: a platform chosen (the offscreen one
// counts), or an X or Wayland display named. Without one, as under cron or
// `env -i`, the toolkit would end the program with a message of its own.
bool DisplayGiven(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return true;
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// While the application is made, the toolkit looks into the session's runtime
// folder (for a sandbox's note). Without XDG_RUNTIME_DIR it warns and makes
// a folder in the temporary directory that is left there for good. A private
// empty folder stands in while this lives; afterwards the environment is as
// it was, so the window's children inherit nothing of it.
class RuntimeFolderStandIn
{
public:
    RuntimeFolderStandIn()
    {
        if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
            return;
        // Made by mkdtemp(): the owner's alone, as the toolkit wants it.
        folder.emplace(QDir::tempPath() + QStringLiteral("/lumora-runtime-XXXXXX"));
        if (folder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
        else
            folder.reset();
    }
    ~RuntimeFolderStandIn()
    {
        if (folder)
            qunsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeFolderStandIn(const RuntimeFolderStandIn &) = delete;
    RuntimeFolderStandIn &operator=(const RuntimeFolderStandIn &) = delete;

private:
    std::optional<QTemporaryDir> folder;
};

int Print(const QString &text)
{
    std::fputs(qPrintable(text), stdout);
    return 0;
}

// A line refused, the help, the version or the export: the program's exit
// code.
int RunWithoutWindow(const CommandLine &commandLine)
{
    if (!commandLine.error.isEmpty()) {
        CommandLine::Say(commandLine.error);
        return 1;
    }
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
    // Without a display it is chosen too, so that the program lives to say
    // why it shows no window. The toolkit's own options are still among the
    // arguments here and read as unknown: only the task counts, and the
    // line is judged once they are taken out.
    const bool display = DisplayGiven(argc, argv);
    if ((!display || CommandLine(RawArguments(argc, argv), display).Windowless())
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::optional<QApplication> app;
    {
        const RuntimeFolderStandIn runtime;
        app.emplace(argc, argv);
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // Its messages in the language the window would speak; the window
    // installs its own catalogues.
    std::optional<StartupTranslators> translators(std::in_place);
    // Read again without the toolkit's own options, which it has taken out.
    const CommandLine commandLine(QCoreApplication::arguments(), display);
    if (!commandLine.OpensWindow())
        return RunWithoutWindow(commandLine);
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

    return QApplication::exec();
}
