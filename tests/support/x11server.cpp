/*
 * Starts a private Xvfb server and runs X tools against it. Start waits for the display number,
 * then checks with xprop that the display takes clients. Environment points each tool run at that
 * display. Window lookups use xdotool search and getwindowname. Type focuses a window before
 * sending keys, and TypeUntil repeats that until a condition holds. Start must succeed first,
 * since every other call uses the display it fills in.
 */
#include "x11server.h"

#include <QElapsedTimer>

bool X11Server::Start(QString *failure)
{
    // -displayfd picks a free display number and reports it once the
    // server accepts connections. -noreset keeps it accepting when its
    // last client leaves: a reset between two clients refuses the next.
    if (!server.Start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"})) {
        *failure = server.Report();
        return false;
    }
    // With -displayfd 1 the number arrives on standard output followed by a newline; waiting for
    // the newline avoids reading only part of the number.
    if (!WaitUntil({&server}, QStringLiteral("the display number"),
                   [this] { return server.StandardOutput().contains(QLatin1Char('\n')); }, SystemWaitMilliseconds,
                   failure))
        return false;
    // Output such as "5\n" becomes the display ":5".
    display = QStringLiteral(":") + server.StandardOutput().trimmed();
    // Reading the root window's properties, with -len 0 asking for no property bytes, proves the
    // display accepts a client.
    const ToolRun probe = Run(QStringLiteral("xprop"), {"-display", display, "-root", "-len", "0"});
    if (!probe.succeeded)
        *failure = probe.failure + QLatin1Char('\n') + server.Report();
    return probe.succeeded;
}

QProcessEnvironment X11Server::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    // Removing WAYLAND_DISPLAY keeps toolkit clients from choosing a Wayland session over DISPLAY.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

ToolRun X11Server::Run(const QString &tool, const QStringList &arguments) const
{
    return RunTool(tool, arguments, Environment());
}

QString X11Server::Output(const QString &tool, const QStringList &arguments) const
{
    return Run(tool, arguments).output.trimmed();
}

QString X11Server::WindowName(const QString &window) const
{
    return Output(QStringLiteral("xdotool"), {"getwindowname", window});
}

QMap<QString, QString> X11Server::Windows(const QString &pattern) const
{
    QMap<QString, QString> windows;
    const QString ids = Output(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern});
    // xdotool prints one id per line; empty output leaves the map empty.
    for (const QString &id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        windows.insert(id, WindowName(id));
    return windows;
}

QStringList X11Server::Boxes() const
{
    const QMap<QString, QString> windows = Windows(QStringLiteral("^Lumora$"));
    QStringList boxes;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        if (it.value() == QStringLiteral("Lumora"))
            boxes << it.key();
    return boxes;
}

QString X11Server::MainWindow() const
{
    const QMap<QString, QString> windows = Windows(QStringLiteral("^Match Lumora - "));
    // Both no main window and several main windows give an empty id.
    return windows.size() == 1 ? windows.firstKey() : QString();
}

QString X11Server::MainWindowTitled(const QString &title) const
{
    const QMap<QString, QString> windows = Windows(QStringLiteral("^Match Lumora - "));
    return windows.size() == 1 && windows.first() == title ? windows.firstKey() : QString();
}

ToolRun X11Server::Type(const QString &window, const QString &keys) const
{
    const ToolRun focus = Run(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
    // --sync waits until the window has the focus; when focusing fails, that result is returned
    // and no keys are sent.
    return focus.succeeded ? Run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", keys}) : focus;
}

bool X11Server::TypeUntil(const QString &window, const QString &keys, const QList<ChildProcess *> &watched,
                          const QString &what, const std::function<bool()> &done, QString *failure) const
{
    QElapsedTimer sinceFirstKey;
    sinceFirstKey.start();
    do {
        const ToolRun typed = Type(window, keys);
        if (!typed.succeeded) {
            *failure = typed.failure;
            return false;
        }
        // Each round waits at most five seconds before the keys are typed again.
        if (WaitUntil(watched, what, done, 5000, failure))
            return true;
    } while (sinceFirstKey.elapsed() < SystemWaitMilliseconds && !failure->startsWith(QStringLiteral("stopped")));
    return false;
}
