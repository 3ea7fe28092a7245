// Speed benchmark of the bulk operations and of single edits on big brackets.
//
// Every case runs in a child process of its own, so that its peak memory is
// its own and a case that takes too long can be stopped: the driver reports
// it as "> limit". Inside a case the real main window, controller, scene and
// tables do the work; the modal dialogs are filled in and confirmed the
// moment they open. A timed run ends when the event loop has nothing left to
// do, so deferred repaints and scene updates are counted too.
//
// Usage: lumora_bench [--limit SECONDS] [--only TEXT]
//        lumora_bench --case NAME N RUNS   (one case, printed as a RESULT line)

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "chaindocument.h"
#include "controller.h"
#include "fileopenutility.h"
#include "mainwindow.h"
#include "node.h"
#include "playerimport.h"
#include "prompt.h"

namespace {

struct Case
{
    const char *name;
    int n;
    int repetitions;
};

const Case Cases[] = {
    {"batch-add", 1000, 5},
    {"batch-add", 10000, 3},
    {"batch-add", 100000, 1},
    {"auto-arrange", 256, 5},
    {"auto-arrange", 1024, 5},
    {"auto-arrange", 4096, 5},
    {"auto-arrange", 16384, 5},
    {"random-arrange", 4096, 3},
    {"numbered-arrange", 4096, 3},
    {"numbered-arrange", 16384, 3},
    {"clear-brackets", 4096, 3},
    {"clear-brackets", 16384, 3},
    {"open", 1024, 5},
    {"open", 4096, 3},
    {"open", 16384, 3},
    {"numbered-open", 4096, 3},
    {"numbered-open", 16384, 3},
    {"chain-open", 20000, 3},
    {"import", 10000, 3},
    {"set-winner", 4096, 7},
    {"drag-match", 4096, 7},
    {"refresh", 4096, 7},
    {"export-bracket-text", 1024, 3},
    {"export-order-text", 1024, 3},
    {"export-result-text", 1024, 3},
    {"export-bracket-png", 1024, 3},
};

// Peak resident memory of this process in KiB.
long PeakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QStringList lines = QString::fromLatin1(status.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("VmHWM:")))
            return line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toLong();
    }
    return -1;
}

// Lets the event loop finish what the operation left queued.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs `fill` on the next modal dialog with the given object name as soon as
// it is shown.
void OnModal(const QString &objectName, std::function<void(QWidget *)> fill)
{
    auto *poll = new QTimer;
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, objectName, fill] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != objectName)
            return;
        poll->stop();
        poll->deleteLater();
        fill(dialog);
    });
    poll->start();
}

void PressOk(QWidget *dialog)
{
    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

class Bench
{
public:
    Bench()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        Prompt::SetScripted(true);
        window = std::make_unique<MainWindow>();
        window->resize(1280, 800);
        window->show();
        Settle();
    }

    Controller &controller() { return *window->controller; }

    // The Batch Add Players command, confirmed with the prefix "P", n players
    // and zero fill.
    void BatchAdd(int n)
    {
        OnModal(QStringLiteral("BatchAddPlayerDialog"), [n](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPrefix"))->setText(QStringLiteral("P"));
            dialog->findChild<QSpinBox *>(QStringLiteral("spinBoxPlayerCount"))->setValue(n);
            dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxFillZero"))->setChecked(true);
            PressOk(dialog);
        });
        window->DoBatchAddPlayers();
    }

    // n players, auto-arranged; with the winners of the first round set.
    void Bracket(int n, bool firstRoundWinners)
    {
        BatchAdd(n);
        window->DoAutoArrangeBrackets();
        if (firstRoundWinners) {
            for (MatchNode *match : std::as_const(controller().matches)) {
                if (match->result.level == 1)
                    match->SetWinner(0);
            }
            controller().Refresh();
        }
        Settle();
    }

    void NewDocument()
    {
        window->fileOpenUtility->modified = false;
        window->fileOpenUtility->NewFile();
        Settle();
    }

    QString Path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

// Runs one case; returns the times of its repetitions in milliseconds.
std::vector<double> RunCase(const QString &name, int n, int repetitions)
{
    // Never destroyed: the process ends right after the case, and tearing
    // down a big scene is not what is measured.
    Bench &bench = *new Bench;
    Controller &controller = bench.controller();
    std::vector<double> times;
    QElapsedTimer timer;
    auto measure = [&](const std::function<void()> &operation) {
        timer.start();
        operation();
        Settle();
        times.push_back(timer.nsecsElapsed() / 1e6);
    };

    if (name == QLatin1String("batch-add")) {
        for (int i = 0; i < repetitions; ++i) {
            bench.NewDocument();
            measure([&] { bench.BatchAdd(n); });
        }
    } else if (name == QLatin1String("auto-arrange") || name == QLatin1String("random-arrange")
               || name == QLatin1String("numbered-arrange")) {
        // The numbered case arranges with the match numbers shown.
        const bool random = name == QLatin1String("random-arrange");
        if (name == QLatin1String("numbered-arrange"))
            bench.window->showRoundNumberAction->trigger();
        Controller::SetRandomSeed(12345);
        bench.BatchAdd(n);
        Settle();
        for (int i = 0; i < repetitions; ++i) {
            if (!controller.matches.isEmpty()) {
                bench.window->DoClearBrackets();
                Settle();
            }
            measure([&] {
                if (random)
                    bench.window->DoRandomArrangeBrackets();
                else
                    bench.window->DoAutoArrangeBrackets();
            });
        }
    } else if (name == QLatin1String("clear-brackets")) {
        bench.Bracket(n, true);
        for (int i = 0; i < repetitions; ++i) {
            if (controller.matches.isEmpty()) {
                bench.window->DoAutoArrangeBrackets();
                Settle();
            }
            measure([&] { bench.window->DoClearBrackets(); });
        }
    } else if (name == QLatin1String("open") || name == QLatin1String("numbered-open")) {
        if (name == QLatin1String("numbered-open"))
            bench.window->showRoundNumberAction->trigger();
        const QString path = bench.Path(QStringLiteral("bracket.lmr"));
        bench.Bracket(n, true);
        if (!controller.SaveDocument(path))
            qFatal("cannot save %s", qPrintable(path));
        for (int i = 0; i < repetitions; ++i) {
            bench.NewDocument();
            measure([&] { bench.window->fileOpenUtility->OpenFile(path); });
            if (controller.players.size() != n)
                qFatal("the document was not read back");
        }
    } else if (name == QLatin1String("chain-open")) {
        const QString path = bench.Path(QStringLiteral("chain.lmr"));
        if (!WriteChainDocument(path, n))
            qFatal("cannot write %s", qPrintable(path));
        for (int i = 0; i < repetitions; ++i) {
            bench.NewDocument();
            measure([&] { bench.window->fileOpenUtility->OpenFile(path); });
            if (controller.matches.size() != n)
                qFatal("the chain was not read back");
        }
    } else if (name == QLatin1String("import")) {
        const QString path = bench.Path(QStringLiteral("players.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            qFatal("cannot write %s", qPrintable(path));
        QTextStream out(&file);
        for (int i = 1; i <= n; ++i)
            out << "Player " << i << '\n';
        file.close();
        for (int i = 0; i < repetitions; ++i) {
            bench.NewDocument();
            measure([&] { PlayerImport::ReadFile(controller, path); });
        }
    } else if (name == QLatin1String("set-winner")) {
        bench.Bracket(n, false);
        MatchNode *match = controller.matches.at(controller.matches.size() / 4);
        for (int i = 0; i < repetitions; ++i)
            measure([&] { controller.SetWinner(match, i % 2); });
    } else if (name == QLatin1String("drag-match")) {
        // A first-round match is taken apart, then its two players are joined
        // again by the drop of a drag, as the view does it.
        bench.Bracket(n, false);
        MatchNode *match = controller.matches.at(controller.matches.size() / 4);
        PlayerNode *source = match->player1;
        PlayerNode *target = match->player2;
        controller.DeleteNode(&match->result);
        Settle();
        for (int i = 0; i < repetitions; ++i) {
            MatchNode *made = nullptr;
            measure([&] {
                if (controller.CanMakeMatch(target, source))
                    made = controller.MakeMatch(target, source);
            });
            if (!made)
                qFatal("no match was made");
            controller.DeleteNode(&made->result);
            Settle();
        }
    } else if (name == QLatin1String("refresh")) {
        bench.Bracket(n, true);
        for (int i = 0; i < repetitions; ++i)
            measure([&] { controller.Refresh(); });
    } else if (name.startsWith(QLatin1String("export-"))) {
        bench.Bracket(n, true);
        for (int i = 0; i < repetitions; ++i) {
            if (name == QLatin1String("export-bracket-text"))
                measure([&] { controller.ExportBracketsText(bench.Path(QStringLiteral("b.txt"))); });
            else if (name == QLatin1String("export-order-text"))
                measure([&] { controller.ExportOrderText(bench.Path(QStringLiteral("o.txt"))); });
            else if (name == QLatin1String("export-result-text"))
                measure([&] { controller.ExportResultText(bench.Path(QStringLiteral("r.txt"))); });
            else
                measure([&] {
                    const QString folder = bench.folder.path();
                    OnModal(QStringLiteral("ExportFileDialog"), [folder](QWidget *dialog) {
                        dialog->findChild<QLineEdit *>(QStringLiteral("edt1"))->setText(folder);
                        dialog->findChild<QRadioButton *>(QStringLiteral("rdo1"))->setChecked(true);
                        dialog->findChild<QCheckBox *>(QStringLiteral("chk1"))->setChecked(true);
                        dialog->findChild<QCheckBox *>(QStringLiteral("chk2"))->setChecked(false);
                        dialog->findChild<QCheckBox *>(QStringLiteral("chk3"))->setChecked(false);
                        PressOk(dialog);
                    });
                    bench.window->DoExportFile();
                });
        }
        if (Prompt::Log().join(QString()).contains(QLatin1String("critical")))
            qFatal("the export failed: %s", qPrintable(Prompt::Log().join(QLatin1Char('\n'))));
    } else {
        qFatal("unknown case %s", qPrintable(name));
    }
    return times;
}

QString Milliseconds(double ms)
{
    if (ms >= 10000)
        return QString::number(ms / 1000, 'f', 1) + QStringLiteral(" s");
    if (ms >= 100)
        return QString::number(ms, 'f', 0) + QStringLiteral(" ms");
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
}

int RunChild(const QStringList &arguments)
{
    const QString name = arguments.value(0);
    const int n = arguments.value(1).toInt();
    const int repetitions = arguments.value(2).toInt();
    std::vector<double> times = RunCase(name, n, repetitions);
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("RESULT %.3f %.3f %.3f %ld\n", median, times.front(), times.back(), PeakMemoryKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

int RunDriver(const QStringList &arguments)
{
    int limitSeconds = 120;
    QString only;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--limit") && i + 1 < arguments.size())
            limitSeconds = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--only") && i + 1 < arguments.size())
            only = arguments[++i];
    }

    QTextStream out(stdout);
    out << "| operation | N | median | min | max | runs | peak memory |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|\n";
    out.flush();
    for (const Case &entry : Cases) {
        const QString name = QString::fromLatin1(entry.name);
        if (!only.isEmpty() && !name.contains(only))
            continue;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--case"), name, QString::number(entry.n), QString::number(entry.repetitions)});
        const bool finished = child.waitForFinished(limitSeconds * 1000);
        QString row = QStringLiteral("| %1 | %2 | ").arg(name).arg(entry.n);
        if (!finished) {
            child.kill();
            child.waitForFinished();
            row += QStringLiteral("> %1 s | | | %2 | |").arg(limitSeconds).arg(entry.repetitions);
        } else {
            const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char('\n'));
            QStringList fields;
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1String("RESULT ")))
                    fields = line.split(QLatin1Char(' '));
            }
            if (fields.size() != 5)
                row += QStringLiteral("failed | | | | |");
            else
                row += QStringLiteral("%1 | %2 | %3 | %4 | %5 MB |")
                           .arg(Milliseconds(fields[1].toDouble()), Milliseconds(fields[2].toDouble()),
                                Milliseconds(fields[3].toDouble()))
                           .arg(entry.repetitions)
                           .arg(fields[4].toLong() / 1024);
        }
        out << row << '\n';
        out.flush();
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--case"))
        return RunChild(arguments.mid(1));
    return RunDriver(arguments);
}
