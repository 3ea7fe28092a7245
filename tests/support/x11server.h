#ifndef X11SERVER_H
#define X11SERVER_H

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "childprocess.h"

// A private X server for the program under test, with xdotool and xprop to
// look at its windows and to type as a user would. Every client is sent to
// it by name, never to whatever display the machine may have.
class X11Server
{
public:
    bool Start(QString *failure);

    // The machine's environment, with this server as the display.
    QProcessEnvironment Environment() const;

    // Runs an X tool against the server (xdotool's search fails when nothing
    // matches).
    ToolRun Run(const QString &tool, const QStringList &arguments) const;
    QString Output(const QString &tool, const QStringList &arguments) const;

    QString WindowName(const QString &window) const;
    // Names of the visible windows whose name matches the pattern, by id.
    QMap<QString, QString> Windows(const QString &pattern) const;
    // Ids of the visible message boxes (titled exactly "Lumora"; xdotool's
    // patterns ignore case and would also match toolkit windows "lumora").
    QStringList Boxes() const;
    // The one main window's id, or an empty string.
    QString MainWindow() const;
    // The main window's id once it shows `title`, or an empty string. One
    // search answers both, so the id is the one that showed the title.
    QString MainWindowTitled(const QString &title) const;

    ToolRun Type(const QString &window, const QString &keys) const;
    // Types the keys again every few seconds until `done` holds: a window
    // just shown may not have taken them yet. Only for keys whose effect
    // does not add up. False, with `failure`, when it never held or one of
    // the `watched` programs stopped.
    bool TypeUntil(const QString &window, const QString &keys, const QList<ChildProcess *> &watched,
                   const QString &what, const std::function<bool()> &done, QString *failure) const;

    ChildProcess server{QStringLiteral("Xvfb")};
    QString display;
};

// For a system test that names its X server `x11`, the program under test
// `lumora` and what must keep running `watched`.

// Waits for the condition while the program and the X server run.
#define AWAIT(condition) TRY_WHILE_RUNNING(watched, condition)

// Types into a window as a user would.
#define TYPE(window, keys)                                                                                    \
    do {                                                                                                      \
        const ToolRun typed = x11.Type(window, keys);                                                         \
        QVERIFY2(typed.succeeded, qPrintable(typed.failure + QLatin1Char('\n') + lumora.Report()));           \
    } while (false)

#endif // X11SERVER_H
