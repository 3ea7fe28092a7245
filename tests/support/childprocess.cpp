/*
 * Starts, watches and ends helper programs for system tests, writing each program's output to
 * files in its own temporary folder so that Report() can quote the end of it after the program
 * stops. IsRunning() polls the process directly, and WaitForExit(), ExitedCleanly() and
 * WaitUntil() build on it, so waiting works without a running event loop. Start() and the
 * destructor both call Stop(), so no earlier run is left behind. FindTool() resolves programs both
 * for ChildProcess and for RunTool(), which runs a tool to its end and reads its output channels
 * directly.
 */
#include "childprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace {

// Enough of a long output to see why a program stopped.
constexpr int ReportedCharacters = 6000;

QString ReadFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString Tail(const QString &text)
{
    // Keeps the end of long output, marked by a leading "..."; shorter text is returned whole.
    return text.size() > ReportedCharacters ? "..." + text.right(ReportedCharacters) : text;
}

QString HowItEnded(const QProcess &process)
{
    // Checked first: the exit status of a program that never started says nothing about it.
    if (process.error() == QProcess::FailedToStart)
        return QStringLiteral("could not be started: ") + process.errorString();
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed or was killed");
    return QStringLiteral("exited with code %1").arg(process.exitCode());
}

} // namespace

ChildProcess::ChildProcess(const QString &name) : name(name)
{
    // A test that is killed (CTest's time limit, Ctrl+C) takes its servers
    // with it instead of leaving them running.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setStandardOutputFile(outputs.filePath("stdout"));
    process.setStandardErrorFile(outputs.filePath("stderr"));
}

ChildProcess::~ChildProcess()
{
    Stop();
}

void ChildProcess::SetEnvironment(const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
}

void ChildProcess::SetWorkingDirectory(const QString &folder)
{
    process.setWorkingDirectory(folder);
}

bool ChildProcess::Start(const QString &path, const QStringList &arguments)
{
    // Stopping first means a second Start() never leaves the earlier program running unwatched.
    Stop();
    program = path;
    // Old output files go first, so a run that fails to start shows none of an earlier run's
    // output.
    QFile::remove(outputs.filePath("stdout"));
    QFile::remove(outputs.filePath("stderr"));
    // When FindTool() finds nothing, the empty program cannot start and Start() returns false.
    process.start(FindTool(path), arguments);
    return process.waitForStarted(SystemWaitMilliseconds);
}

void ChildProcess::Stop()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // The program gets five seconds to end after the request before it is killed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(SystemWaitMilliseconds);
    }
}

void ChildProcess::Kill()
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(SystemWaitMilliseconds);
}

bool ChildProcess::IsRunning()
{
    // A zero wait reaps a process that has ended, which otherwise only the
    // event loop would notice.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(0);
    return process.state() != QProcess::NotRunning;
}

bool ChildProcess::WaitForExit(int milliseconds)
{
    // The last IsRunning() catches a program that ended while waitForFinished() was reporting
    // false, which it also does for a process no longer running.
    return !IsRunning() || process.waitForFinished(milliseconds) || !IsRunning();
}

bool ChildProcess::ExitedCleanly()
{
    // A program that never started is not running either, so the FailedToStart check keeps it from
    // counting as clean.
    return !IsRunning() && process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QString ChildProcess::StandardOutput() const
{
    return ReadFile(outputs.filePath("stdout"));
}

QString ChildProcess::StandardError() const
{
    return ReadFile(outputs.filePath("stderr"));
}

QString ChildProcess::Report()
{
    const QString state = IsRunning() ? QStringLiteral("is still running") : HowItEnded(process);
    // The command shows the program as it was given to Start(), not the path FindTool() resolved.
    const QString command = (QStringList(program) + process.arguments()).join(QLatin1Char(' '));
    return QStringLiteral("%1 (%2) %3\n--- its standard output:\n%4\n--- its standard error:\n%5")
        .arg(name, command, state, Tail(StandardOutput()), Tail(StandardError()));
}

QString FindTool(const QString &program)
{
    // A name with a slash is taken as a path as it stands, whether or not it exists.
    if (program.contains(QLatin1Char('/')))
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(program, {"/usr/sbin", "/sbin", "/usr/local/sbin"});
}

bool WaitUntil(const QList<ChildProcess *> &watched, const QString &what, const std::function<bool()> &condition,
               int milliseconds, QString *failure)
{
    const QDeadlineTimer deadline(milliseconds);
    for (;;) {
        // Asked before the programs are looked at: a condition that a
        // stopped program satisfies (no window left) is no success.
        const bool holds = condition();
        for (ChildProcess *child : watched) {
            if (!child->IsRunning()) {
                *failure = QStringLiteral("stopped while waiting for %1:\n%2").arg(what, child->Report());
                return false;
            }
        }
        if (holds)
            return true;
        if (deadline.hasExpired()) {
            *failure = QStringLiteral("waited %2 s in vain for %1").arg(what).arg(milliseconds / 1000);
            for (ChildProcess *child : watched)
                *failure += QLatin1Char('\n') + child->Report();
            return false;
        }
        // Handles the test's events between checks, one check every 50 ms.
        QTest::qWait(50);
    }
}

ToolRun RunTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                int milliseconds)
{
    ToolRun run;
    const QString path = FindTool(program);
    // A missing tool gives succeeded false, no output and a failure naming the program.
    if (path.isEmpty()) {
        run.failure = program + QStringLiteral(" is not installed");
        return run;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    // False both when the program could not start and when it still runs after milliseconds; the
    // failure tells which.
    if (!process.waitForFinished(milliseconds)) {
        run.failure = process.error() == QProcess::FailedToStart
                          ? command + QStringLiteral(" could not be started: ") + process.errorString()
                          : command + QStringLiteral(" still runs after %1 s").arg(milliseconds / 1000);
        // The hung tool is killed and reaped before returning, so the QProcess is not destroyed
        // while the tool runs.
        process.kill();
        process.waitForFinished();
        return run;
    }
    // Output is read only after the tool has ended, all at once.
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.succeeded = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.succeeded)
        run.failure = command + QLatin1Char(' ') + HowItEnded(process) + QStringLiteral(": ")
                      + Tail(QString::fromUtf8(process.readAllStandardError()));
    return run;
}
