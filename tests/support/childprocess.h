#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// A program that a system test starts and watches: the program under test, an
// X server, a print server. Its output goes to files, so that a pipe nobody
// reads never stalls it and a failure can show what it said.
class ChildProcess
{
public:
    // `name` is how messages call it.
    explicit ChildProcess(const QString &name);
    ~ChildProcess();

    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    void SetEnvironment(const QProcessEnvironment &environment);
    void SetWorkingDirectory(const QString &folder);

    // False, with Report(), when the program cannot be started.
    bool Start(const QString &program, const QStringList &arguments);
    // Asks it to end, then kills it.
    void Stop();
    // Ends it at once, with no chance to clean up, as a crash would.
    void Kill();

    // Looks at the process itself, so it is current without an event loop.
    bool IsRunning();
    // Waits until it ends on its own; false when it still runs after
    // `milliseconds`.
    bool WaitForExit(int milliseconds);
    bool ExitedCleanly();

    QString StandardOutput() const;
    QString StandardError() const;
    // How it ended, or that it still runs, with everything it printed.
    QString Report();

private:
    QString name;
    QString program;
    QTemporaryDir outputs;
    QProcess process;
};

// Generous for every single wait: a loaded machine is slow, and a program
// that stops is noticed at once anyway.
constexpr int SystemWaitMilliseconds = 60000;

// The program's path: `program` itself when it names a folder, else found on
// the PATH or in the system folders, where administration tools (cupsd,
// lpadmin) live that a user's PATH may lack. Empty when it is not installed.
QString FindTool(const QString &program);

// Waits, handling events, until `condition` holds. Gives up at once when one
// of the `watched` programs is no longer running; `failure` then names it with
// its exit code and output. After `milliseconds` `failure` tells what was
// awaited.
bool WaitUntil(const QList<ChildProcess *> &watched, const QString &what, const std::function<bool()> &condition,
               int milliseconds, QString *failure);

// A QTRY_VERIFY that fails at once, with the program's exit code and output,
// when a watched program stops.
#define TRY_WHILE_RUNNING(watched, condition)                                                                 \
    do {                                                                                                      \
        QString waitFailure;                                                                                  \
        if (!WaitUntil(watched, QString::fromUtf8(#condition), [&] { return bool(condition); },               \
                       SystemWaitMilliseconds, &waitFailure))                                                 \
            QFAIL(qPrintable(waitFailure));                                                                   \
    } while (false)

// What a tool that runs to its end printed, and whether it ended cleanly.
struct ToolRun
{
    bool succeeded = false;
    QString output;
    // Empty on success: how it failed, with what it wrote to its error channel.
    QString failure;
};

// Runs a tool, found by FindTool(), to its end.
ToolRun RunTool(const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                int milliseconds = SystemWaitMilliseconds);

#endif // CHILDPROCESS_H
