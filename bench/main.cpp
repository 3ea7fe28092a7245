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
//        lumora_bench --pages PORT COUNT   (the open pages of the shared-pages case)
// The shared-pages case opens LUMORA_BENCH_PAGES pages when that is set, else
// 1,000; its RUNS are its changes, one every half second.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <QUndoStack>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <malloc.h>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "chaindocument.h"
#include "files/fileopenutility.h"
#include "files/playerimport.h"
#include "files/prompt.h"
#include "model/node.h"
#include "net/plainname.h"
#include "net/sharecontent.h"
#include "net/sharesession.h"
#include "net/sharesnapshot.h"
#include "scene/findbar.h"
#include "scene/view.h"

namespace {

// A memory figure of this process in KiB: "VmHWM" (peak resident) or
// "VmRSS" (resident now).
long MemoryKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QStringList lines = QString::fromLatin1(status.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String(field) + QLatin1Char(':')))
            return line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0).toLong();
    }
    return -1;
}

// Sets the peak resident memory back to the resident memory of now, so that
// VmHWM from then on is the peak of what follows. Linux only.
void ResetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        qWarning("the peak memory cannot be reset: it is the whole case's");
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
        // Recovery copies go to the temporary folder too, never to the user's.
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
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

    // Times one repetition of the operation, up to the moment the event loop
    // has nothing left to do. Never inlined, so that callgrind can count the
    // measured runs alone (--collect-atstart=no --toggle-collect='*Bench::Measure*').
    Q_NEVER_INLINE void Measure(const std::function<void()> &operation)
    {
        if (times.empty())
            residentBefore = MemoryKiB("VmRSS");
        QElapsedTimer timer;
        timer.start();
        operation();
        Settle();
        times.push_back(timer.nsecsElapsed() / 1e6);
        residentAfter = MemoryKiB("VmRSS");
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    // Of the repetitions measured, in milliseconds.
    std::vector<double> times;
    // Resident memory before the first measured run and after the last.
    long residentBefore = 0;
    long residentAfter = 0;
};

// A kind of work: prepares what it needs, then measures `repetitions` runs on
// n players (or rounds).
using CaseRunner = void (*)(Bench &bench, int n, int repetitions);

void BatchAdd(Bench &bench, int n, int repetitions)
{
    for (int i = 0; i < repetitions; ++i) {
        bench.NewDocument();
        bench.Measure([&] { bench.BatchAdd(n); });
    }
}

void Arrange(Bench &bench, int n, int repetitions, bool random)
{
    Controller::SetRandomSeed(12345);
    bench.BatchAdd(n);
    Settle();
    for (int i = 0; i < repetitions; ++i) {
        if (!bench.controller().matches.isEmpty()) {
            bench.window->DoClearBrackets();
            Settle();
        }
        bench.Measure([&] {
            if (random)
                bench.window->DoRandomArrangeBrackets();
            else
                bench.window->DoAutoArrangeBrackets();
        });
    }
}

void AutoArrange(Bench &bench, int n, int repetitions)
{
    Arrange(bench, n, repetitions, false);
}

void RandomArrange(Bench &bench, int n, int repetitions)
{
    Arrange(bench, n, repetitions, true);
}

void NumberedArrange(Bench &bench, int n, int repetitions)
{
    bench.window->showRoundNumberAction->trigger();
    Arrange(bench, n, repetitions, false);
}

// The bracket arranged is the winners' bracket of double elimination: the
// losers' bracket and the grand final are derived and drawn with it.
void DoubleArrange(Bench &bench, int n, int repetitions)
{
    bench.window->doubleEliminationAction->trigger();
    Arrange(bench, n, repetitions, false);
    if (bench.controller().Derived().Matches().isEmpty())
        qFatal("nothing was derived");
}

void ClearBrackets(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, true);
    for (int i = 0; i < repetitions; ++i) {
        if (bench.controller().matches.isEmpty()) {
            bench.window->DoAutoArrangeBrackets();
            Settle();
        }
        bench.Measure([&] { bench.window->DoClearBrackets(); });
    }
}

// Opens the document at `path` `repetitions` times, each into a new document,
// and checks that it was read: `read` holds then.
void OpenRepeatedly(Bench &bench, const QString &path, int repetitions, const std::function<bool()> &read)
{
    for (int i = 0; i < repetitions; ++i) {
        bench.NewDocument();
        bench.Measure([&] { bench.window->fileOpenUtility->OpenFile(path); });
        if (!read())
            qFatal("%s was not read back", qPrintable(path));
    }
}

void Open(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("bracket.lmr"));
    bench.Bracket(n, true);
    if (!bench.controller().SaveDocument(path))
        qFatal("cannot save %s", qPrintable(path));
    OpenRepeatedly(bench, path, repetitions, [&] { return bench.controller().players.size() == n; });
}

void NumberedOpen(Bench &bench, int n, int repetitions)
{
    bench.window->showRoundNumberAction->trigger();
    Open(bench, n, repetitions);
}

void ChainOpen(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("chain.lmr"));
    if (!WriteChainDocument(path, n))
        qFatal("cannot write %s", qPrintable(path));
    OpenRepeatedly(bench, path, repetitions, [&] { return bench.controller().matches.size() == n; });
}

// New after a chain of n rounds was opened and shown: the old drawing and
// its scene go, and an empty one is shown.
void ChainNew(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("chain.lmr"));
    if (!WriteChainDocument(path, n))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < repetitions; ++i) {
        bench.window->fileOpenUtility->OpenFile(path);
        Settle();
        bench.Measure([&] { bench.NewDocument(); });
        if (!bench.controller().matches.isEmpty())
            qFatal("the chain was not dropped");
    }
}

// Closing the window over a chain of n rounds: the window, its document and
// its drawing go. A new window is opened for each run.
void ChainClose(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("chain.lmr"));
    if (!WriteChainDocument(path, n))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < repetitions; ++i) {
        if (!bench.window) {
            bench.window = std::make_unique<MainWindow>();
            bench.window->resize(1280, 800);
            bench.window->show();
        }
        bench.window->fileOpenUtility->OpenFile(path);
        Settle();
        bench.window->fileOpenUtility->modified = false;
        bench.Measure([&] { bench.window.reset(); });
    }
}

void Import(Bench &bench, int n, int repetitions)
{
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
        bench.Measure([&] { PlayerImport::ReadFile(bench.controller(), path); });
    }
}

// A document of one player with the given name and memo, written by hand as
// anyone may write one, and opened as the user opens it.
void OpenOnePlayer(Bench &bench, const QString &name, const QString &memo, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("hostile.lmr"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QXmlStreamWriter writer(&file);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("match"));
    writer.writeStartElement(QStringLiteral("players"));
    writer.writeEmptyElement(QStringLiteral("player"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("memo"), memo);
    writer.writeEndDocument();
    file.close();
    OpenRepeatedly(bench, path, repetitions, [&] { return bench.controller().players.size() == 1; });
}

// A table of `rows` rows of `columns` cells, one letter in each.
QString Table(int rows, int columns)
{
    const QString row = QStringLiteral("<tr>") + QStringLiteral("<td>x</td>").repeated(columns)
        + QStringLiteral("</tr>");
    return QStringLiteral("<table>") + row.repeated(rows) + QStringLiteral("</table>");
}

// A name of one letter carrying n combining marks.
void OpenCombiningMarks(Bench &bench, int n, int repetitions)
{
    OpenOnePlayer(bench, QStringLiteral("A") + QString(n, QChar(0x0301)), QString(), repetitions);
}

// A name that is a table of n by n cells.
void OpenSquareTable(Bench &bench, int n, int repetitions)
{
    OpenOnePlayer(bench, Table(n, n), QString(), repetitions);
}

// A name that is a table of one row of n cells.
void OpenWideRow(Bench &bench, int n, int repetitions)
{
    OpenOnePlayer(bench, Table(1, n), QString(), repetitions);
}

// A memo of n MiB of words.
void OpenLongMemo(Bench &bench, int n, int repetitions)
{
    const QString words = QStringLiteral("memo words ");
    const qsizetype size = qsizetype(n) << 20;
    OpenOnePlayer(bench, QStringLiteral("Ann"), words.repeated(size / words.size() + 1).left(size), repetitions);
}

// A player list of one line of n characters.
void ImportLongLine(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("line.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(n, 'x') + '\n') != n + 1)
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    for (int i = 0; i < repetitions; ++i) {
        bench.NewDocument();
        bench.Measure([&] { PlayerImport::ReadFile(bench.controller(), path); });
    }
}

void SetWinner(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    MatchNode *match = controller.matches.at(controller.matches.size() / 4);
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { controller.SetWinner(match, i % 2); });
}

// A winner in the winners' bracket of double elimination: the player who
// drops into the losers' bracket changes each time, and what follows there.
void DoubleSetWinner(Bench &bench, int n, int repetitions)
{
    bench.window->doubleEliminationAction->trigger();
    SetWinner(bench, n, repetitions);
    if (bench.controller().Derived().Matches().isEmpty())
        qFatal("nothing was derived");
}

// Each score turns the winner, as set-winner does, and the first one brings
// the order table's score column.
void SetScore(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    MatchNode *match = controller.matches.at(controller.matches.size() / 4);
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { controller.SetScore(match, i % 2 ? 1 : i + 2, i % 2 ? i + 2 : 1); });
}

// A first-round match is taken apart, then its two players are joined again
// by the drop of a drag, as the view does it.
// Delete on a player near the top: its matches up to the final go, and
// every row below moves up. Undone, untimed, before the next run.
void DeletePlayer(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    for (int i = 0; i < repetitions; ++i) {
        PlayerNode *node = controller.playerNodes.at(3);
        bench.Measure([&] { controller.DeleteNode(node); });
        bench.window->undoStack->undo();
        Settle();
    }
}

// Edit Player on a player near the top, renamed each time.
void EditPlayer(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    PlayerInfo *info = controller.playerNodes.at(3)->info;
    for (int i = 0; i < repetitions; ++i) {
        OnModal(QStringLiteral("EditPlayerDialog"), [i](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Renamed %1").arg(i));
            PressOk(dialog);
        });
        bench.Measure([&] { controller.EditPlayer(info); });
    }
}

void DragMatch(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    MatchNode *match = controller.matches.at(controller.matches.size() / 4);
    PlayerNode *source = match->player1;
    PlayerNode *target = match->player2;
    controller.DeleteNode(&match->result);
    Settle();
    for (int i = 0; i < repetitions; ++i) {
        MatchNode *made = nullptr;
        bench.Measure([&] {
            if (controller.CanMakeMatch(target, source))
                made = controller.MakeMatch(target, source);
        });
        if (!made)
            qFatal("no match was made");
        controller.DeleteNode(&made->result);
        Settle();
    }
}

// The step taken back is timed, or the step done again.
void History(Bench &bench, int repetitions, bool timeUndo)
{
    QUndoStack &history = *bench.window->undoStack;
    for (int i = 0; i < repetitions; ++i) {
        if (timeUndo) {
            bench.Measure([&] { history.undo(); });
            history.redo();
        } else {
            history.undo();
            Settle();
            bench.Measure([&] { history.redo(); });
        }
        Settle();
    }
}

void UndoAutoArrange(Bench &bench, int n, int repetitions)
{
    bench.BatchAdd(n);
    bench.window->DoAutoArrangeBrackets();
    Settle();
    History(bench, repetitions, true);
}

void RedoAutoArrange(Bench &bench, int n, int repetitions)
{
    bench.BatchAdd(n);
    bench.window->DoAutoArrangeBrackets();
    Settle();
    History(bench, repetitions, false);
}

// A single edit on a whole bracket: a first-round winner.
void SetOneWinner(Bench &bench, int n)
{
    bench.Bracket(n, false);
    bench.controller().SetWinner(bench.controller().matches.first(), 0);
    Settle();
}

void UndoSetWinner(Bench &bench, int n, int repetitions)
{
    SetOneWinner(bench, n);
    History(bench, repetitions, true);
}

void RedoSetWinner(Bench &bench, int n, int repetitions)
{
    SetOneWinner(bench, n);
    History(bench, repetitions, false);
}

// 1,000 single edits in the history: winners set in turn over the first
// round. The memory they add is the case's "added" figure; the time is what
// recording one step costs, since the drawing is refreshed only once at the
// end (each refresh of a big bracket would otherwise take most of the time).
void ThousandEdits(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, false);
    Controller &controller = bench.controller();
    const int firstRound = int(controller.matches.size()) / 2;
    const Controller::Batch batch(controller);
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { controller.SetWinner(controller.matches.at(i % firstRound), (i / firstRound) % 2); });
    if (bench.window->undoStack->count() != repetitions + 2)
        qFatal("the edits were not recorded one step each");
}

// Zoom In and Zoom Out in turn, repaint included.
void ZoomStep(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, true);
    for (int i = 0; i < repetitions; ++i) {
        bench.Measure([&] {
            if (i % 2 == 0)
                bench.window->DoZoomIn();
            else
                bench.window->DoZoomOut();
            bench.window->view->viewport()->repaint();
        });
    }
}

void Refresh(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, true);
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { bench.controller().Refresh(); });
}

// Writes one export `repetitions` times from a bracket with first-round
// winners; a failure reported to the user stops the benchmark. With
// `ownPeak`, the peak memory is the exports' alone.
void Export(Bench &bench, int n, int repetitions, const std::function<void()> &write, bool ownPeak = false)
{
    bench.Bracket(n, true);
    if (ownPeak)
        ResetPeakMemory();
    for (int i = 0; i < repetitions; ++i)
        bench.Measure(write);
    if (Prompt::Log().join(QString()).contains(QLatin1String("critical")))
        qFatal("the export failed: %s", qPrintable(Prompt::Log().join(QLatin1Char('\n'))));
}

void ExportBracketText(Bench &bench, int n, int repetitions)
{
    Export(bench, n, repetitions, [&] { bench.controller().ExportBracketsText(bench.Path(QStringLiteral("b.txt"))); });
}

void ExportOrderText(Bench &bench, int n, int repetitions)
{
    Export(bench, n, repetitions, [&] { bench.controller().ExportOrderText(bench.Path(QStringLiteral("o.txt"))); });
}

void ExportResultText(Bench &bench, int n, int repetitions)
{
    Export(bench, n, repetitions, [&] { bench.controller().ExportResultText(bench.Path(QStringLiteral("r.txt"))); });
}

// Through the Export dialog, the bracket view alone in the format of that
// button. Its peak memory is the export's, not that of building the bracket.
void ExportBracketAs(Bench &bench, int n, int repetitions, const QString &formatButton)
{
    Export(bench, n, repetitions, [&] {
        const QString folder = bench.folder.path();
        OnModal(QStringLiteral("ExportFileDialog"), [folder, formatButton](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("edt1"))->setText(folder);
            dialog->findChild<QRadioButton *>(formatButton)->setChecked(true);
            dialog->findChild<QCheckBox *>(QStringLiteral("chk1"))->setChecked(true);
            dialog->findChild<QCheckBox *>(QStringLiteral("chk2"))->setChecked(false);
            dialog->findChild<QCheckBox *>(QStringLiteral("chk3"))->setChecked(false);
            PressOk(dialog);
        });
        bench.window->DoExportFile();
    }, true);
}

void ExportBracketPng(Bench &bench, int n, int repetitions)
{
    ExportBracketAs(bench, n, repetitions, QStringLiteral("rdo1"));
}

void ExportBracketSvg(Bench &bench, int n, int repetitions)
{
    ExportBracketAs(bench, n, repetitions, QStringLiteral("rdo4"));
}

// Opens a chain of n rounds and writes every view in every format through
// the Export dialog, timed as one run: what is too large to write must be
// refused at once, the rest written within the time and memory of a
// normal bracket.
void ChainOpenAndExport(Bench &bench, int n, int repetitions)
{
    const QString path = bench.Path(QStringLiteral("chain.lmr"));
    if (!WriteChainDocument(path, n))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < repetitions; ++i) {
        bench.NewDocument();
        bench.Measure([&] {
            bench.window->fileOpenUtility->OpenFile(path);
            for (const char *button : {"rdo1", "rdo2", "rdo3", "rdo4"}) {
                const QString folder = bench.folder.path();
                OnModal(QStringLiteral("ExportFileDialog"), [folder, button](QWidget *dialog) {
                    dialog->findChild<QLineEdit *>(QStringLiteral("edt1"))->setText(folder);
                    dialog->findChild<QRadioButton *>(QLatin1String(button))->setChecked(true);
                    for (const char *box : {"chk1", "chk2", "chk3"})
                        dialog->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
                    PressOk(dialog);
                });
                bench.window->DoExportFile();
            }
        });
    }
}

// The find bar opened over n players, with `text` typed in it.
QLineEdit *FindBarWith(Bench &bench, int n, const QString &text)
{
    bench.BatchAdd(n);
    bench.window->DoFindPlayer();
    auto *edit = bench.window->findBar->findChild<QLineEdit *>(QStringLiteral("findEdit"));
    edit->setText(text);
    Settle();
    return edit;
}

// A key pressed and let go in the find bar's text field, as typing does.
void Key(QLineEdit *edit, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
}

// One key of "p0999" per run, the first matching every player.
void FindType(Bench &bench, int n, int repetitions)
{
    QLineEdit *edit = FindBarWith(bench, n, QString());
    const QString keys = QStringLiteral("p0999");
    for (int i = 0; i < repetitions; ++i) {
        const QString key = keys.at(i % keys.size());
        bench.Measure([&] { Key(edit, key.at(0).unicode(), Qt::NoModifier, key); });
    }
}

// Backspace in "p0999", one key per run, down to the empty text.
void FindBackspace(Bench &bench, int n, int repetitions)
{
    QLineEdit *edit = FindBarWith(bench, n, QStringLiteral("p0999"));
    edit->end(false);
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { Key(edit, Qt::Key_Backspace); });
}

// Enter, or Shift+Enter, among the thousand matches of "p099".
void FindStep(Bench &bench, int n, int repetitions, Qt::KeyboardModifiers modifiers)
{
    QLineEdit *edit = FindBarWith(bench, n, QStringLiteral("p099"));
    for (int i = 0; i < repetitions; ++i)
        bench.Measure([&] { Key(edit, Qt::Key_Return, modifiers); });
}

void FindNext(Bench &bench, int n, int repetitions)
{
    FindStep(bench, n, repetitions, Qt::NoModifier);
}

void FindPrevious(Bench &bench, int n, int repetitions)
{
    FindStep(bench, n, repetitions, Qt::ShiftModifier);
}

// The first keystroke in the find bar after each `change` of the document:
// Backspace and "9" in turn, in "p09".
void FindAfter(Bench &bench, int n, int repetitions, const std::function<void(int)> &change)
{
    QLineEdit *edit = FindBarWith(bench, n, QStringLiteral("p09"));
    edit->end(false);
    for (int i = 0; i < repetitions; ++i) {
        change(i);
        Settle();
        bench.Measure([&] {
            if (i % 2 == 0)
                Key(edit, Qt::Key_Backspace);
            else
                Key(edit, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
        });
    }
}

// The player of the tenth row, near the top of the list.
PlayerNode *NearTop(Controller &controller)
{
    return controller.playerNodes.at(controller.entryOrder.indexOf(controller.players.at(10)));
}

void FindAfterDelete(Bench &bench, int n, int repetitions)
{
    FindAfter(bench, n, repetitions, [&](int) { bench.controller().DeleteNode(NearTop(bench.controller())); });
}

// The player deleted near the top comes back as a new record.
void FindAfterUndo(Bench &bench, int n, int repetitions)
{
    FindAfter(bench, n, repetitions, [&](int) {
        bench.controller().DeleteNode(NearTop(bench.controller()));
        Settle();
        bench.window->undoStack->undo();
    });
}

// Edit Player on a name near the top.
void FindAfterEdit(Bench &bench, int n, int repetitions)
{
    FindAfter(bench, n, repetitions, [&](int i) {
        OnModal(QStringLiteral("EditPlayerDialog"), [i](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit"))->setText(QStringLiteral("Edited %1").arg(i));
            PressOk(dialog);
        });
        bench.controller().EditPlayer(bench.controller().players.at(10));
    });
}

// Auto Arrange and its undo in turn, each putting every row elsewhere.
void FindAfterArrange(Bench &bench, int n, int repetitions)
{
    FindAfter(bench, n, repetitions, [&](int i) {
        if (i % 2 == 0)
            bench.window->DoAutoArrangeBrackets();
        else
            bench.window->undoStack->undo();
    });
}

// What the window's thread pays for a shared bracket (with first-round
// winners) after each change: reading the document for its snapshot, the
// plain names already known from the read before.
void ReadShareContent(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, true);
    PlainNames names;
    ShareContent::Of(bench.window->Output(), names);
    MatchNode *match = bench.controller().matches.at(bench.controller().matches.size() / 4);
    for (int i = 0; i < repetitions; ++i) {
        bench.controller().SetWinner(match, i % 2);
        Settle();
        bench.Measure([&] { ShareContent::Of(bench.window->Output(), names); });
    }
}

// Writing the snapshot of a change from that and the version before, which
// the sharing does in a thread of its own.
void WriteShareSnapshot(Bench &bench, int n, int repetitions)
{
    bench.Bracket(n, true);
    PlainNames names;
    const ShareContent before = ShareContent::Of(bench.window->Output(), names);
    bench.controller().SetWinner(bench.controller().matches.at(bench.controller().matches.size() / 4), 1);
    Settle();
    const ShareContent after = ShareContent::Of(bench.window->Output(), names);
    quint64 version = 1;
    for (int i = 0; i < repetitions; ++i) {
        bench.Measure([&] {
            if (!ShareSnapshot::Make(after, "0123456789abcdef", ++version, &before))
                qFatal("no snapshot");
        });
    }
}

// CLOCK_MONOTONIC, in nanoseconds: the one clock that the benchmark and the
// process holding the pages both read.
qint64 MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor time the calling thread has used, in nanoseconds.
qint64 ThreadCpuNs()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Open pages, as a separate process holds them (`lumora_bench --pages PORT
// COUNT`): each a WebSocket client of its own on the live channel, page i
// from source address 127.0.0.(2 + i / PagesPerAddress), as that many
// browsers on that many machines would. Each notes, on the shared clock,
// when it had each version: by a delta from the version it had, or by a
// hello naming the version after it. A version it never had is a miss.
// It says READY once every page has its first version, and when its input
// says END it closes them and writes, per version, how many pages had it
// and when the last of them had it, and then the misses.
class Pages : public QObject
{
public:
    static constexpr int PagesPerAddress = 20;
    // Handshakes in flight at once, so that the listener's backlog is never
    // full.
    static constexpr int Opening = 64;

    Pages(quint16 port, int count) : port(port), pages(size_t(count)) {}

    void Open()
    {
        while (opened < int(pages.size()) && opened - ready < Opening)
            Open(opened++);
    }

    bool AllReady() const { return ready == int(pages.size()); }

    void Report() const
    {
        for (auto version = versions.cbegin(); version != versions.cend(); ++version)
            std::printf("VERSION %lld %d %lld\n", version.key(), version->pages, version->lastNs);
        std::printf("MISSES %lld\nLOST %d\n", misses, lost);
        std::fflush(stdout);
    }

    void Close()
    {
        for (Page &page : pages) {
            if (page.socket) {
                page.socket->disconnect(this);
                page.socket->abort();
            }
        }
    }

private:
    struct Page
    {
        QTcpSocket *socket = nullptr;
        QByteArray buffer;
        QByteArray message;
        bool upgraded = false;
        qint64 version = 0;
    };

    void Open(int i)
    {
        Page &page = pages[size_t(i)];
        page.socket = new QTcpSocket(this);
        if (!page.socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i / PagesPerAddress))))
            qFatal("page %d cannot take its address: %s", i, qPrintable(page.socket->errorString()));
        connect(page.socket, &QTcpSocket::connected, this, [this, i] {
            QByteArray key(16, Qt::Uninitialized);
            for (char &c : key)
                c = char(QRandomGenerator::global()->bounded(256));
            pages[size_t(i)].socket->write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                                           + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                                           + key.toBase64() + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
        });
        connect(page.socket, &QTcpSocket::readyRead, this, [this, i] { Read(i); });
        // A channel the server closed, as it does one that stays too far
        // behind: its page has no version after that.
        connect(page.socket, &QTcpSocket::disconnected, this, [this] { ++lost; });
        page.socket->connectToHost(QHostAddress::LocalHost, port);
    }

    void Read(int i)
    {
        Page &page = pages[size_t(i)];
        page.buffer += page.socket->readAll();
        if (!page.upgraded) {
            const qsizetype end = page.buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            if (!page.buffer.startsWith("HTTP/1.1 101"))
                qFatal("page %d was refused: %s", i, page.buffer.left(end).constData());
            page.buffer.remove(0, end + 4);
            page.upgraded = true;
        }
        // The server's frames, unmasked (RFC 6455): a message may come in
        // several.
        for (;;) {
            if (page.buffer.size() < 2)
                return;
            const auto byte = [&page](qsizetype at) { return quint8(page.buffer.at(at)); };
            const bool final = byte(0) & 0x80;
            const int opcode = byte(0) & 0x0f;
            qint64 length = byte(1) & 0x7f;
            qsizetype header = 2;
            if (length == 126) {
                if (page.buffer.size() < 4)
                    return;
                length = qFromBigEndian<quint16>(page.buffer.constData() + 2);
                header = 4;
            } else if (length == 127) {
                if (page.buffer.size() < 10)
                    return;
                length = qint64(qFromBigEndian<quint64>(page.buffer.constData() + 2));
                header = 10;
            }
            if (page.buffer.size() < header + length)
                return;
            if (opcode == 0x0 || opcode == 0x1 || opcode == 0x2)
                page.message += page.buffer.mid(header, length);
            page.buffer.remove(0, header + length);
            if (final && opcode <= 0x2)
                Received(page, std::exchange(page.message, {}));
        }
    }

    void Received(Page &page, const QByteArray &message)
    {
        const qint64 now = MonotonicNs();
        const QJsonObject json = QJsonDocument::fromJson(message).object();
        const qint64 version = json.value(QLatin1String("version")).toInteger();
        if (version <= page.version)
            return;
        if (page.version == 0) {
            ++ready;
            Open();
            if (AllReady()) {
                std::printf("READY\n");
                std::fflush(stdout);
            }
        } else {
            if (json.value(QLatin1String("type")).toString() == QLatin1String("delta")
                && json.value(QLatin1String("base")).toInteger() != page.version)
                qFatal("a delta from version %lld reached a page of version %lld",
                       json.value(QLatin1String("base")).toInteger(), page.version);
            misses += version - page.version - 1;
            Had &had = versions[version];
            ++had.pages;
            had.lastNs = std::max(had.lastNs, now);
        }
        page.version = version;
    }

    quint16 port;
    std::vector<Page> pages;
    int opened = 0;
    int ready = 0;
    qint64 misses = 0;
    int lost = 0;
    // The versions after their first that the pages had.
    struct Had
    {
        int pages = 0;
        qint64 lastNs = 0;
    };
    QMap<qint64, Had> versions;
};

int RunPages(const QStringList &arguments)
{
    Pages pages(quint16(arguments.value(0).toUInt()), arguments.value(1).toInt());
    pages.Open();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&pages, &input] {
        char line[64];
        if (!std::fgets(line, sizeof line, stdin) || QByteArray(line).startsWith("END")) {
            input.setEnabled(false);
            pages.Close();
            pages.Report();
            QCoreApplication::exit(0);
        }
    });
    return QCoreApplication::exec();
}

// Waits, turning the window's event loop, until the condition holds; false
// after a minute.
bool Await(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the window's event loop run, idle where it has nothing to do, until
// the moment (on the monotonic clock) comes.
void RunUntil(qint64 momentNs)
{
    const qint64 left = (momentNs - MonotonicNs()) / 1000000;
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// One change every half second for `edits` changes while the document is
// shared. For each: the edit's time until the event loop is idle, and the
// window's processor time over its half second, the sharing's read included.
struct EditCosts
{
    std::vector<qint64> editNs;
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

EditCosts EditEveryHalfSecond(Bench &bench, int edits, MatchNode *match, int &toggle)
{
    EditCosts costs;
    qint64 next = MonotonicNs();
    for (int i = 0; i < edits; ++i) {
        next += 500000000;
        const qint64 cpu = ThreadCpuNs();
        costs.editNs.push_back(MonotonicNs());
        QElapsedTimer timer;
        timer.start();
        bench.controller().SetWinner(match, toggle++ % 2);
        Settle();
        costs.wallMs.push_back(timer.nsecsElapsed() / 1e6);
        RunUntil(next);
        costs.cpuMs.push_back((ThreadCpuNs() - cpu) / 1e6);
    }
    return costs;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// How many pages the shared-pages case opens: 1,000, or LUMORA_BENCH_PAGES.
int PageCount()
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue("LUMORA_BENCH_PAGES", &ok);
    return ok ? count : 1000;
}

// A shared bracket of n players watched by PageCount() pages of another
// process, one change every half second, `edits` changes: how long the last
// page waited for each version (from the edit, on the clock both processes
// read), whether every page had every version, the program's memory before
// the pages came, at its peak and after they left, and the window's cost of
// an edit with the pages and, for the first part of the changes, without.
void SharedPages(Bench &bench, int n, int edits)
{
    bench.Bracket(n, true);
    const int count = PageCount();
    ShareSession session([&bench] { return bench.window->Output(); });
    int connected = 0;
    QObject::connect(&session, &ShareSession::clientCountChanged, [&connected](int browsers) { connected = browsers; });
    QString error;
    if (!session.Start(ShareSettings::Loopback(), &error))
        qFatal("sharing did not start: %s", qPrintable(error));
    MatchNode *match = bench.controller().matches.at(bench.controller().matches.size() / 4);
    int toggle = 1;
    const EditCosts alone = EditEveryHalfSecond(bench, std::clamp(edits / 3, 1, 20), match, toggle);
    RunUntil(MonotonicNs() + 1000000000);
    malloc_trim(0);
    const long before = MemoryKiB("VmRSS");
    ResetPeakMemory();

    QProcess pages;
    pages.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--pages"), QString::number(session.Port()), QString::number(count)});
    if (!pages.waitForStarted())
        qFatal("the pages did not start");
    QByteArray said;
    if (!Await([&] {
            said += pages.readAllStandardOutput();
            return said.contains("READY\n") || pages.state() != QProcess::Running;
        })
        || pages.state() != QProcess::Running || !Await([&] { return connected == count; }))
        qFatal("only %d of %d pages connected", connected, count);
    const quint64 firstVersion = session.Version();

    const EditCosts watched = EditEveryHalfSecond(bench, edits, match, toggle);
    RunUntil(MonotonicNs() + 3000000000LL);
    const quint64 lastVersion = session.Version();
    pages.write("END\n");
    if (!pages.waitForFinished(60000))
        qFatal("the pages did not leave");
    if (!Await([&] { return connected == 0; }))
        qFatal("the pages' channels stayed open");
    const long peak = MemoryKiB("VmHWM");
    Settle();
    malloc_trim(0);
    const long after = MemoryKiB("VmRSS");

    // Version v + firstVersion came of edit v.
    QHash<qint64, QPair<int, qint64>> versions;
    qint64 misses = -1;
    int lost = -1;
    for (const QByteArray &line : pages.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.value(0) == "VERSION" && fields.size() == 4)
            versions.insert(fields[1].toLongLong(), {fields[2].toInt(), fields[3].toLongLong()});
        else if (fields.value(0) == "MISSES")
            misses = fields.value(1).toLongLong();
        else if (fields.value(0) == "LOST")
            lost = fields.value(1).toInt();
    }
    std::vector<double> latencyMs;
    int incomplete = 0;
    for (int i = 0; i < edits; ++i) {
        const auto version = versions.constFind(qint64(firstVersion) + 1 + i);
        if (version == versions.cend() || version->first != count) {
            ++incomplete;
            continue;
        }
        latencyMs.push_back((version->second - watched.editNs[size_t(i)]) / 1e6);
    }
    std::sort(latencyMs.begin(), latencyMs.end());
    // The smallest that at least 95 in 100 are within.
    const double p95 = latencyMs.empty() ? 0 : latencyMs[(latencyMs.size() * 95 + 99) / 100 - 1];
    bench.times = watched.wallMs;
    std::fprintf(stderr,
                 "shared pages: %d pages, %d players, %d changes (%llu versions): the last page had a change after "
                 "p95 %.1f ms, max %.1f ms; changes not every page had: %d; versions missed: %lld; channels lost: %d\n"
                 "  memory: %ld MB before the pages, peak %ld MB, %ld MB after they left\n"
                 "  window per change: edit %.2f ms without pages, %.2f ms with; processor time %.2f ms without, "
                 "%.2f ms with\n",
                 count, n, edits, static_cast<unsigned long long>(lastVersion - firstVersion), p95,
                 latencyMs.empty() ? 0 : latencyMs.back(), incomplete, misses, lost, before / 1024, peak / 1024,
                 after / 1024, Median(alone.wallMs), Median(watched.wallMs), Median(alone.cpuMs),
                 Median(watched.cpuMs));
    session.Stop();
}

struct Case
{
    const char *name;
    int n;
    int repetitions;
    CaseRunner run;
};

const Case Cases[] = {
    {"batch-add", 1000, 5, BatchAdd},
    {"batch-add", 10000, 3, BatchAdd},
    {"batch-add", 100000, 1, BatchAdd},
    {"auto-arrange", 256, 5, AutoArrange},
    {"auto-arrange", 1024, 5, AutoArrange},
    {"auto-arrange", 4096, 5, AutoArrange},
    {"auto-arrange", 16384, 5, AutoArrange},
    {"random-arrange", 4096, 3, RandomArrange},
    {"double-arrange", 4096, 5, DoubleArrange},
    // With the match numbers shown.
    {"numbered-arrange", 4096, 3, NumberedArrange},
    {"numbered-arrange", 16384, 3, NumberedArrange},
    {"clear-brackets", 4096, 3, ClearBrackets},
    {"clear-brackets", 16384, 3, ClearBrackets},
    {"open", 1024, 5, Open},
    {"open", 4096, 3, Open},
    {"open", 16384, 3, Open},
    {"numbered-open", 4096, 3, NumberedOpen},
    {"numbered-open", 16384, 3, NumberedOpen},
    {"chain-open", 20000, 3, ChainOpen},
    {"chain-open-and-export", 20000, 1, ChainOpenAndExport},
    {"chain-new", 20000, 3, ChainNew},
    {"chain-close", 20000, 3, ChainClose},
    {"import", 10000, 3, Import},
    // Names, memos and lists that anyone may have written.
    {"open-combining-marks", 100000, 3, OpenCombiningMarks},
    {"open-square-table", 200, 3, OpenSquareTable},
    {"open-wide-row", 40000, 3, OpenWideRow},
    {"open-long-memo", 20, 3, OpenLongMemo},
    {"import-long-line", 5000000, 3, ImportLongLine},
    {"set-winner", 4096, 7, SetWinner},
    {"double-set-winner", 4096, 7, DoubleSetWinner},
    {"set-score", 4096, 7, SetScore},
    {"drag-match", 4096, 7, DragMatch},
    {"delete-player", 4096, 7, DeletePlayer},
    {"edit-player", 4096, 7, EditPlayer},
    {"refresh", 4096, 7, Refresh},
    {"zoom-step", 4096, 8, ZoomStep},
    {"export-bracket-text", 1024, 3, ExportBracketText},
    {"export-bracket-text", 4096, 3, ExportBracketText},
    {"export-bracket-text", 16384, 3, ExportBracketText},
    {"export-order-text", 1024, 3, ExportOrderText},
    {"export-order-text", 4096, 3, ExportOrderText},
    {"export-order-text", 16384, 3, ExportOrderText},
    {"export-result-text", 1024, 3, ExportResultText},
    {"export-bracket-png", 1024, 3, ExportBracketPng},
    {"export-bracket-png", 4096, 3, ExportBracketPng},
    {"export-bracket-svg", 1024, 3, ExportBracketSvg},
    {"undo-auto-arrange", 4096, 5, UndoAutoArrange},
    {"redo-auto-arrange", 4096, 5, RedoAutoArrange},
    {"undo-set-winner", 4096, 7, UndoSetWinner},
    {"redo-set-winner", 4096, 7, RedoSetWinner},
    {"history-of-1000-edits", 4096, 1000, ThousandEdits},
    {"share-read", 64, 7, ReadShareContent},
    {"share-read", 256, 7, ReadShareContent},
    {"share-read", 1024, 7, ReadShareContent},
    {"share-write", 1024, 7, WriteShareSnapshot},
    // 120 changes: a minute.
    {"shared-pages", 1024, 120, SharedPages},
    {"find-type", 100000, 5, FindType},
    {"find-backspace", 100000, 5, FindBackspace},
    {"find-next", 100000, 7, FindNext},
    {"find-previous", 100000, 7, FindPrevious},
    {"find-after-delete", 100000, 6, FindAfterDelete},
    {"find-after-undo", 100000, 6, FindAfterUndo},
    {"find-after-edit", 100000, 6, FindAfterEdit},
    {"find-after-arrange", 100000, 4, FindAfterArrange},
};

// Runs one case; returns the times of its repetitions in milliseconds.
std::vector<double> RunCase(const QString &name, int n, int repetitions, Bench **ran)
{
    const auto entry = std::find_if(std::begin(Cases), std::end(Cases),
                                    [&](const Case &known) { return name == QLatin1String(known.name); });
    if (entry == std::end(Cases))
        qFatal("unknown case %s", qPrintable(name));
    // Never destroyed: the process ends right after the case, and tearing
    // down a big scene is not what is measured.
    Bench &bench = *new Bench;
    *ran = &bench;
    entry->run(bench, n, repetitions);
    return bench.times;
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
    Bench *bench = nullptr;
    std::vector<double> times = RunCase(name, n, repetitions, &bench);
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                           : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("RESULT %.3f %.3f %.3f %ld %ld\n", median, times.front(), times.back(), MemoryKiB("VmHWM"),
                bench->residentAfter - bench->residentBefore);
    std::fflush(stdout);
    // The quick exit skips every destructor, the temporary folder's too.
    bench->folder.remove();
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
    out << "| operation | N | median | min | max | runs | peak memory | added by the runs |\n";
    out << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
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
            row += QStringLiteral("> %1 s | | | %2 | | |").arg(limitSeconds).arg(entry.repetitions);
        } else {
            const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char('\n'));
            QStringList fields;
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1String("RESULT ")))
                    fields = line.split(QLatin1Char(' '));
            }
            if (fields.size() != 6)
                row += QStringLiteral("failed | | | | | |");
            else
                row += QStringLiteral("%1 | %2 | %3 | %4 | %5 MB | %6 MB |")
                           .arg(Milliseconds(fields[1].toDouble()), Milliseconds(fields[2].toDouble()),
                                Milliseconds(fields[3].toDouble()))
                           .arg(entry.repetitions)
                           .arg(fields[4].toLong() / 1024)
                           .arg(fields[5].toLong() / 1024);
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
    if (arguments.value(0) == QLatin1String("--pages"))
        return RunPages(arguments.mid(1));
    return RunDriver(arguments);
}
