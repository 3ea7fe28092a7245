/*
 * Tests the undo history that a Controller records into a QUndoStack while a Controller::Recording
 * is alive. Document turns the current state into bytes, the saved file followed by the entry
 * order, so each step's state can be compared byte for byte. The random test and the format test
 * collect one document per step, then hand them to ModelCheck::Retrace to walk back and forth. The
 * other tests check that each action leaves exactly one step, with its name, and that undo scrolls
 * to what it restores. The last test checks that the window title star and the modified flag
 * follow the saved step. Controller::SetRandomSeed fixes random arranging, and cleanup clears it
 * after each test.
 */
#include <QtTest>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QUndoStack>

#include <functional>

#include "app/batchaddplayerdialog.h"
#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "files/fileopenutility.h"
#include "files/playerimport.h"
#include "files/prompt.h"
#include "model/node.h"
#include "model/tournamentformat.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "scene/view.h"
#include "testsupport.h"

using BracketFixture::Child;
using BracketFixture::OnNextModal;
using BracketFixture::Press;
using ModelCheck::Positions;

namespace {

// The document as saved, with the entry order, which a file does not keep
// but Auto Arrange seeds by.
QByteArray Document(Controller &controller, const QString &path)
{
    // A failed save gives a marker text instead of file bytes, so a comparison against a real
    // document shows the failure.
    if (!controller.SaveDocument(path))
        return QByteArrayLiteral("cannot save");
    QByteArray bytes = TestSupport::ReadAll(path);
    // The entry order is added one name per line, so an action that changes only that order still
    // counts as a different document.
    for (const PlayerInfo *record : controller.entryOrder)
        bytes += '\n' + record->name.toUtf8();
    return bytes;
}

void EditPlayerTo(Controller &controller, PlayerInfo *record, const QString &name, const QString &memo)
{
    // The dialog is modal and blocks inside EditPlayer, so the handler that fills and accepts it
    // must be set up before the call.
    OnNextModal([name, memo](QWidget *dialog) {
        Child<QLineEdit>(dialog, "nameEdit")->setText(name);
        Child<QPlainTextEdit>(dialog, "memoEdit")->setPlainText(memo);
        Press(dialog, QDialogButtonBox::Ok);
    });
    controller.EditPlayer(record);
}

void BatchAdd(Controller &controller, const QString &prefix, int count)
{
    // Same pattern as EditPlayerTo: the handler is installed first, then RunBatchAdd opens the
    // dialog with no parent widget.
    OnNextModal([prefix, count](QWidget *dialog) {
        Child<QLineEdit>(dialog, "txtPrefix")->setText(prefix);
        Child<QSpinBox>(dialog, "spinBoxPlayerCount")->setValue(count);
        Press(dialog, QDialogButtonBox::Ok);
    });
    BatchAddPlayerDialog::RunBatchAdd(nullptr, controller);
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }
    // Clearing the seed keeps a fixed seed from one row from reaching the next test.
    void cleanup() { Controller::SetRandomSeed(std::nullopt); }

    void undoAndRedoRetraceEveryStep_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("scores");
        // Three seeds, each with and without score actions, give six rows.
        for (quint32 seed : {3u, 11u, 2024u}) {
            QTest::addRow("seed %u", seed) << seed << false;
            QTest::addRow("seed %u with scores", seed) << seed << true;
        }
    }
    // Random actions of every kind; each is one step. Undoing all of them
    // passes back through every earlier document, byte for byte, to the
    // first; redoing all comes forward through them again.
    void undoAndRedoRetraceEveryStep()
    {
        QFETCH(quint32, seed);
        QFETCH(bool, scores);
        // Two sources of chance, each fixed by the same seed: random picks the actions, and the
        // controller seed fixes Random Arrange, so a row replays the same every run.
        QRandomGenerator random(seed);
        Controller::SetRandomSeed(seed);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        const QString list = folder.filePath(QStringLiteral("list.txt"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        QUndoStack history;
        const Controller::Recording recording(c, history);
        for (int i = 0; i < 5; ++i)
            f.Add(QStringLiteral("S%1").arg(i));
        // The five starting players are cleared from the history, so documents[0] is the state
        // that undoing everything must reach.
        history.clear();

        QList<QByteArray> documents{Document(c, path)};
        int made = 0;
        for (int action = 0; action < 70; ++action) {
            // The step count before the action tells afterwards whether the action recorded a
            // step.
            const int steps = int(history.count());
            const int roll = random.bounded(100);
            const QList<PlayerNode *> all = Positions(c);
            // The roll picks an action by cumulative ranges; for example roll 30 falls in 20 to 47
            // and tries a match. Rolls 48 to 55 give scores only when scores is true; otherwise
            // they fall on to the winner branch. With fewer than two players a player is always
            // added, so later branches have something to act on.
            if (roll < 12 || c.players.size() < 2) {
                f.Add(QStringLiteral("A%1").arg(++made));
            } else if (roll < 20) {
                PlayerInfo *record = c.players[random.bounded(int(c.players.size()))];
                ++made;
                EditPlayerTo(c, record, QStringLiteral("E%1").arg(made), QStringLiteral("memo %1").arg(made));
            } else if (roll < 48) {
                // Target and source may be the same node or an illegal pair; CanMakeMatch decides,
                // and a refused drag must leave no step.
                PlayerNode *target = all[random.bounded(int(all.size()))];
                PlayerNode *source = all[random.bounded(int(all.size()))];
                if (c.CanMakeMatch(target, source))
                    c.MakeMatch(target, source);
            } else if (scores && roll < 56 && !c.matches.isEmpty()) {
                MatchNode *match = c.matches[random.bounded(int(c.matches.size()))];
                // One roll in four clears the score instead of setting one from 0 to 3 for each
                // side.
                if (random.bounded(4) == 0)
                    c.ClearScore(match);
                else
                    c.SetScore(match, random.bounded(4), random.bounded(4));
            } else if (roll < 64 && !c.matches.isEmpty()) {
                // The upper bound is exclusive, so the winner argument is -1, 0 or 1.
                c.SetWinner(c.matches[random.bounded(int(c.matches.size()))], random.bounded(-1, 2));
            } else if (roll < 70 && c.players.size() > 2) {
                c.DeleteNode(c.playerNodes[random.bounded(int(c.playerNodes.size()))]);
            } else if (roll < 76 && !c.matches.isEmpty()) {
                // Deleting a match's result node is a different delete from deleting a player
                // node.
                c.DeleteNode(&c.matches[random.bounded(int(c.matches.size()))]->result);
            } else if (roll < 80) {
                c.ClearBrackets();
            } else if (roll < 88 && c.players.size() < 40) {
                // The player caps here and below keep arranging and adding from making the bracket
                // grow without bound over 70 actions.
                c.ArrangeBrackets(random.bounded(2) == 1);
            } else if (roll < 94 && c.players.size() < 30) {
                BatchAdd(c, QStringLiteral("B%1-").arg(++made), random.bounded(1, 6));
            } else if (c.players.size() < 30) {
                QVERIFY(TestSupport::WriteAll(list, QStringLiteral("I%1\nJ%1\n").arg(++made).toUtf8()));
                QVERIFY(PlayerImport::ReadFile(c, list));
            }
            // One action may record at most one step; a composite action split into several steps
            // fails here.
            QVERIFY2(history.count() <= steps + 1, "one action, one step");
            // A new step must come with a new document; an action that left no step must leave the
            // document byte for byte unchanged.
            if (history.count() > steps)
                documents.append(Document(c, path));
            else
                QCOMPARE(Document(c, path), documents.last());
        }
        // Requiring more than 30 steps keeps a seed that refuses most actions from passing with a
        // short history.
        QVERIFY(history.count() > 30);
        // One document per step plus the starting one.
        QCOMPARE(documents.size(), history.count() + 1);

        // Retrace gets a callback that reads the current document, so it can compare after each
        // undo and redo; an empty result means every step matched.
        const QString failure =
            ModelCheck::Retrace(c, history, documents, [&c, &path] { return Document(c, path); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Each action is one step, named after it; an action that changes
    // nothing, and what is not part of the document, leave no step.
    void eachActionIsOneNamedStep_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("step");
        QTest::newRow("add") << "add" << "Add Player";
        QTest::newRow("edit") << "edit" << "Edit Player";
        // An empty step name means the action must record nothing.
        QTest::newRow("edit unchanged") << "edit unchanged" << "";
        QTest::newRow("drag") << "drag" << "Make Match";
        QTest::newRow("drag onto the opponent") << "swap" << "Swap Players";
        QTest::newRow("winner") << "winner" << "Set Winner";
        QTest::newRow("score") << "score" << "Set Score";
        QTest::newRow("clear score") << "clear score" << "Clear Score";
        QTest::newRow("clear no score") << "clear no score" << "";
        QTest::newRow("delete") << "delete" << "Delete";
        QTest::newRow("clear") << "clear" << "Clear Brackets";
        QTest::newRow("auto arrange") << "auto" << "Auto Arrange";
        QTest::newRow("random arrange") << "random" << "Random Arrange";
        QTest::newRow("batch add") << "batch" << "Batch Add Players";
        QTest::newRow("import") << "import" << "Import Players";
        QTest::newRow("round numbers") << "round numbers" << "";
        QTest::newRow("format") << "format" << "Change Format";
        // Setting the format already in use must leave no step; the row relies on single
        // elimination being the starting format.
        QTest::newRow("format already chosen") << "same format" << "";
    }
    void eachActionIsOneNamedStep()
    {
        QFETCH(QString, action);
        QFETCH(QString, step);
        QTemporaryDir folder;
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<PlayerNode *> p = f.AddNumbered(4);
        c.ArrangeBrackets(false);
        // Outside the bracket, so that arranging changes it.
        PlayerNode *late = f.Add(QStringLiteral("Late"));
        QUndoStack history;
        const Controller::Recording recording(c, history);

        const QHash<QString, std::function<void()>> actions{
            {"add", [&] { f.Add(QStringLiteral("New")); }},
            {"edit", [&] { EditPlayerTo(c, p[0]->info, QStringLiteral("Renamed"), QString()); }},
            {"edit unchanged", [&] { EditPlayerTo(c, p[0]->info, p[0]->info->name, p[0]->info->memo); }},
            {"drag", [&] { c.MakeMatch(&c.matches.last()->result, late); }},
            {"swap", [&] { c.MakeMatch(c.matches.first()->player1, c.matches.first()->player2); }},
            {"winner", [&] { c.SetWinner(c.matches.first(), 0); }},
            {"score", [&] { c.SetScore(c.matches.first(), 2, 2); }},
            {"clear score",
             [&] {
                 {
                     // The pause sets a score without recording it and ends at the closing brace,
                     // so clearing the score has something to clear and is the only step.
                     const Controller::HistoryPause pause(c);
                     c.SetScore(c.matches.first(), 2, 2);
                 }
                 c.ClearScore(c.matches.first());
             }},
            {"clear no score", [&] { c.ClearScore(c.matches.first()); }},
            {"delete", [&] { c.DeleteNode(p[3]); }},
            {"clear", [&] { c.ClearBrackets(); }},
            {"auto", [&] { c.ArrangeBrackets(false); }},
            {"random", [&] { c.ArrangeBrackets(true); }},
            {"batch", [&] { BatchAdd(c, QStringLiteral("B"), 3); }},
            {"import",
             [&] {
                 const QString list = folder.filePath(QStringLiteral("list.txt"));
                 QVERIFY(TestSupport::WriteAll(list, "X\nY\n"));
                 QVERIFY(PlayerImport::ReadFile(c, list));
             }},
            {"round numbers", [&] { c.SetShowRoundNumber(!c.showRoundNumber); }},
            {"format", [&] { c.SetFormat(TournamentFormat::DoubleElimination); }},
            {"same format", [&] { c.SetFormat(TournamentFormat::SingleElimination); }},
        };
        actions.value(action)();
        // A step name must come with exactly one step, and none without a name; undoText is empty
        // when there is nothing to undo.
        QCOMPARE(history.count(), step.isEmpty() ? 0 : 1);
        QCOMPARE(history.undoText(), step);
    }

    // The format is part of each step's document: undo and redo bring it
    // back with the bracket around it, byte for byte.
    void formatChangesRetrace()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(5);
        QUndoStack history;
        const Controller::Recording recording(c, history);
        QList<QByteArray> documents{Document(c, path)};
        // Format changes are interleaved with arranging, a winner and a delete, so undo must
        // restore the format together with the bracket around it.
        const QList<std::function<void()>> actions{
            [&] { c.SetFormat(TournamentFormat::ThirdPlace); },
            [&] { c.ArrangeBrackets(false); },
            [&] { c.SetWinner(c.matches.first(), 0); },
            [&] { c.SetFormat(TournamentFormat::DoubleElimination); },
            [&] { c.DeleteNode(c.playerNodes.last()); },
            [&] { c.SetFormat(TournamentFormat::SingleElimination); },
        };
        for (const auto &action : actions) {
            action();
            documents.append(Document(c, path));
        }
        QCOMPARE(history.count(), actions.size());
        // documents[1] follows the first action and documents[4] the fourth, so each format change
        // is shown to reach the saved bytes.
        QVERIFY(documents[1].contains("format=\"third-place\""));
        QVERIFY(documents[4].contains("format=\"double-elimination\""));

        const QString failure =
            ModelCheck::Retrace(c, history, documents, [&c, &path] { return Document(c, path); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Index 4 is the state after four steps, where the format must be double elimination
        // again, checked through Format() as well as the bytes.
        history.setIndex(4);
        QCOMPARE(c.Format(), TournamentFormat::DoubleElimination);
    }

    // Undo brings what it restores into sight, as the edit that made it did.
    void undoScrollsToWhatItRestores()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        QUndoStack history;
        const Controller::Recording recording(c, history);
        // Sixty players make the drawing taller than the viewport, so the scroll bar has a range.
        const QList<PlayerNode *> p = f.AddNumbered(60);
        QScrollBar *bar = f.view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        c.DeleteNode(p[57]);
        // Scrolling to the top puts the deleted player's place out of sight before the undo brings
        // it back.
        bar->setValue(0);
        history.undo();
        // Pending events are processed so a scroll made after the undo has taken effect before the
        // check.
        QCoreApplication::processEvents();

        const PlayerNode *restored = c.playerNodes.at(57);
        QCOMPARE(restored->info->name, QStringLiteral("P58"));
        const QRectF shown = f.view->mapToScene(f.view->viewport()->rect()).boundingRect();
        QVERIFY(bar->value() > 0);
        QVERIFY(shown.contains(BracketFixture::PlayerItem(c, restored)->sceneBoundingRect().center()));
    }

    // The " *" and the question before New, Open and Exit follow the
    // history: they show exactly when the document differs from the saved one.
    void modifiedFollowsTheSavedStep()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cup.lmr"));
        MainWindow window;
        FileOpenUtility &file = *window.fileOpenUtility;
        QUndoStack &history = *window.undoStack;
        // The title star and the modified flag are read together; if they disagree, the result
        // names that instead of a state.
        auto state = [&] {
            const bool starred = window.windowTitle().endsWith(QLatin1String(" *"));
            if (starred != file.modified)
                return QStringLiteral("title and flag disagree");
            return starred ? QStringLiteral("modified") : QStringLiteral("saved");
        };

        PlayerInfo info;
        info.name = QStringLiteral("Ann");
        window.controller->AddPlayer(info);
        QCOMPARE(state(), "modified");
        history.undo();
        QCOMPARE(state(), "saved");
        history.redo();
        QCOMPARE(state(), "modified");

        // The queued answer stands for the path chosen in the Save As chooser.
        Prompt::PushAnswer(path);
        QVERIFY(file.SaveFileAs());
        QCOMPARE(state(), "saved");
        info.name = QStringLiteral("Bob");
        window.controller->AddPlayer(info);
        QCOMPARE(state(), "modified");
        // Saved at Ann's step: undoing Bob returns to it (saved), a further undo leaves it
        // (modified), and redo returns to it (saved).
        history.undo();
        QCOMPARE(state(), "saved");
        history.undo();
        QCOMPARE(state(), "modified");
        history.redo();
        QCOMPARE(state(), "saved");

        // Back at the saved step: New asks nothing and starts an empty history.
        Prompt::Log().clear();
        QVERIFY(file.NewFile());
        // No question was logged, since the document matched the saved one.
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(history.count(), 0);
        // Adding and undoing returns the new document to its empty starting step, so Open also
        // asks nothing.
        window.controller->AddPlayer(info);
        history.undo();
        QVERIFY(file.OpenFile(path));
        QVERIFY(Prompt::Log().isEmpty());
        QCOMPARE(history.count(), 0);
        // The opened file holds the one player saved with it.
        QCOMPARE(window.controller->players.size(), 1);
        QCOMPARE(state(), "saved");
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
