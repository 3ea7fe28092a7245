/*
 * Tests match scores from the controller through to the screen. Each test builds a bracket through
 * ModelCheck's fixture or a shown main window, changes scores and winners through the Controller,
 * and checks the model, the score labels in the scene, the saved document and the order table's
 * score column against each other. A Controller::Recording tied to a local QUndoStack is created
 * only after setup, so the history holds just the steps under test, which undo and redo then walk
 * back and forth. ScoreDialog is checked on its own and through the context menu and modal hooks,
 * which read the dialog and press its buttons.
 */
#include <QtTest>

#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "app/scoredialog.h"
#include "app/scorespinbox.h"
#include "bracketfixture.h"
#include "model/node.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "scene/view.h"
#include "shownwindow.h"
#include "testsupport.h"

using namespace BracketFixture;
using ModelCheck::FullBracket;

namespace {

QString Text(const std::optional<MatchScore> &score)
{
    // "a-b" or "none", so one QCOMPARE checks both whether there is a score and its points.
    return score ? QStringLiteral("%1-%2").arg(score->first).arg(score->second) : QStringLiteral("none");
}

// The score labels of the drawing, top to bottom.
QStringList ScoreLabels(const QGraphicsScene &scene)
{
    // Every QGraphicsSimpleTextItem in the scene is taken as a score label.
    QList<QGraphicsSimpleTextItem *> labels;
    for (QGraphicsItem *item : scene.items()) {
        if (auto *label = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item))
            labels.append(label);
    }
    // Sorted by scene y, so a match's first entry's label comes before its second's, as the "12",
    // "7" check below shows; std::sort is not stable, so labels at one height come out in no fixed
    // order.
    std::sort(labels.begin(), labels.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        return a->scenePos().y() < b->scenePos().y();
    });
    QStringList texts;
    for (const QGraphicsSimpleTextItem *label : std::as_const(labels))
        texts.append(label->text());
    return texts;
}

QImage Render(QGraphicsScene &scene, const QRectF &area)
{
    // One scene unit to one pixel, with the target rectangle starting at the image's corner.
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(), area.size()), area);
    return image;
}

// The document as saved.
QByteArray Document(Controller &controller, const QString &path)
{
    // A failed save gives a fixed text instead, which no saved document matches.
    return controller.SaveDocument(path) ? TestSupport::ReadAll(path) : QByteArrayLiteral("cannot save");
}

// Types into the box what the user would: everything in it goes, then the text.
void TypeInto(ScoreSpinBox *box, const QString &text)
{
    box->selectAll();
    // With everything selected, Backspace empties the box, so the typed text replaces the starting
    // value, such as the "2" of a 2-2 score, instead of adding to it.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The entries of a context menu that has no submenu, by their text, each
// with whether it is enabled.
QMap<QString, bool> Entries(QMenu *menu)
{
    // Separators and entries that open a submenu are left out; keys keep their '&' access markers,
    // as in "Set &Score...".
    QMap<QString, bool> entries;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && !action->menu())
            entries.insert(action->text(), action->isEnabled());
    }
    return entries;
}

QAction *Entry(QMenu *menu, const QString &text)
{
    // The first entry whose text matches exactly, '&' included, or nullptr.
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestScore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    // A score decides the match when one side made more and both entries
    // are players; otherwise the winner stays as it was. Either way it is
    // one step, which undo takes back whole.
    void winnerFollowsTheScore_data()
    {
        // entries chooses where the score goes: "players" scores a first-round match with both
        // entries set, and the others score the final with one entry still open. before and winner
        // are -1 for none, 0 for the first entry and 1 for the second.
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("winner");

        QTest::newRow("first made more") << "players" << -1 << 3 << 1 << 0;
        QTest::newRow("second made more") << "players" << -1 << 17 << 21 << 1;
        // A score that disagrees with the chosen winner overrides it.
        QTest::newRow("score turns the winner") << "players" << 1 << 2 << 0 << 0;
        // Level points change nothing: the winner from before stays, whether that is none or
        // either side.
        QTest::newRow("draw leaves no winner") << "players" << -1 << 2 << 2 << -1;
        QTest::newRow("draw leaves the first") << "players" << 0 << 1 << 1 << 0;
        QTest::newRow("nil all leaves the second") << "players" << 1 << 0 << 0 << 1;
        QTest::newRow("first entry open") << "first open" << -1 << 3 << 1 << -1;
        QTest::newRow("first entry open, winner kept") << "first open" << 1 << 3 << 1 << 1;
        QTest::newRow("second entry open, winner kept") << "second open" << 0 << 0 << 5 << 0;
    }
    void winnerFollowsTheScore()
    {
        QFETCH(QString, entries);
        QFETCH(int, before);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, winner);

        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        // Rounds come first round first; with four players, rounds[0] holds two matches and
        // rounds[1][0] is the final.
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(4));
        MatchNode *match = rounds[0][0];
        if (entries != QLatin1String("players")) {
            match = rounds[1][0];
            // "first open" decides only rounds[0][1] and "second open" only rounds[0][0], so the
            // final has one entry without a player.
            c.SetWinner(rounds[0][entries == QLatin1String("first open") ? 1 : 0], 0);
        }
        // The winner is set before recording starts, so the history below holds only the score.
        c.SetWinner(match, before);
        QCOMPARE(match->CheckedWinner(), before);
        QUndoStack history;
        // From here on, the controller's steps go onto history, as the counts below check.
        const Controller::Recording recording(c, history);

        c.SetScore(match, first, second);
        QCOMPARE(Text(match->score), QStringLiteral("%1-%2").arg(first).arg(second));
        QCOMPARE(match->CheckedWinner(), winner);
        MODELCHECK(c);
        // Exactly one step, named Set Score, even when the winner moved with it.
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.undoText(), QStringLiteral("Set Score"));

        // Undo restores both halves of the step: no score and the old winner.
        history.undo();
        QCOMPARE(Text(match->score), QStringLiteral("none"));
        QCOMPARE(match->CheckedWinner(), before);
        history.redo();
        QCOMPARE(Text(match->score), QStringLiteral("%1-%2").arg(first).arg(second));
        QCOMPARE(match->CheckedWinner(), winner);
        MODELCHECK(c);
    }

    // The user may still pick any winner, or none, after a score.
    void scoreNeverBlocksAWinner()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        // Two players make one match, taken by first().first().
        MatchNode *match = FullBracket(&c, f.AddNumbered(2)).first().first();
        c.SetScore(match, 3, 1);
        // Every choice, none included, is taken as given, and the 3-1 stands through all of them.
        for (int choice : {1, -1, 0, 1}) {
            c.SetWinner(match, choice);
            QCOMPARE(match->CheckedWinner(), choice);
            QCOMPARE(Text(match->score), QStringLiteral("3-1"));
        }
    }

    // Clearing takes the score away and nothing else, as one step; with no
    // score there is nothing to clear and no step.
    void clearScore()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        MatchNode *match = FullBracket(&c, f.AddNumbered(2)).first().first();
        // 0-2 makes the second entry the winner, and clearing leaves that winner.
        c.SetScore(match, 0, 2);
        QUndoStack history;
        const Controller::Recording recording(c, history);

        c.ClearScore(match);
        QCOMPARE(Text(match->score), QStringLiteral("none"));
        QCOMPARE(match->CheckedWinner(), 1);
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.undoText(), QStringLiteral("Clear Score"));
        // A second clear, with no score left, adds no step.
        c.ClearScore(match);
        QCOMPARE(history.count(), 1);

        history.undo();
        QCOMPARE(Text(match->score), QStringLiteral("0-2"));
        QCOMPARE(match->CheckedWinner(), 1);
    }

    // Scores changed one after another on the same bracket: each is its own
    // step, and undo and redo pass back and forth through all of them.
    void undoRetracesScoreChanges()
    {
        QTemporaryDir folder;
        // Each edit is followed by a save, giving eight documents: one from before the edits and
        // one after each.
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(4));
        QUndoStack history;
        const Controller::Recording recording(c, history);
        const QList<std::function<void()>> edits{
            [&] { c.SetScore(rounds[0][0], 3, 1); },
            [&] { c.SetScore(rounds[0][0], 3, 4); },
            [&] { c.SetScore(rounds[0][1], 0, 0); },
            [&] { c.SetScore(rounds[1][0], 2, 1); },
            [&] { c.SetWinner(rounds[0][1], 1); },
            [&] { c.ClearScore(rounds[0][0]); },
            [&] { c.MakeMatch(rounds[0][1]->player1, rounds[0][1]->player2); },
        };
        QList<QByteArray> documents{Document(c, path)};
        for (const std::function<void()> &edit : edits) {
            edit();
            documents.append(Document(c, path));
        }
        // Seven edits, seven steps: no edit merged with another or split into two.
        QCOMPARE(history.count(), edits.size());
        // Of the three matches scored, two still hold a score at the end; the cleared rounds[0][0]
        // is not one of them.
        QCOMPARE(documents.last().count("score1="), 2);

        // Retrace is given the history, the saved document after each step and a way to save
        // again; an empty result passes, and anything else is shown as the failure.
        const QString failure =
            ModelCheck::Retrace(c, history, documents, [&c, &path] { return Document(c, path); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Swapping the entries keeps each one's points with it.
    void swappedEntriesKeepTheirPoints()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        MatchNode *match = FullBracket(&c, f.AddNumbered(2)).first().first();
        // 3-1 for P1 against P2, before the swap.
        c.SetScore(match, 3, 1);
        QCOMPARE(match->player1->info->name, QStringLiteral("P1"));
        // Making a match of the two entries it already has swaps them in place and returns the
        // same match.
        QCOMPARE(c.MakeMatch(match->player1, match->player2), match);
        QCOMPARE(match->player1->info->name, QStringLiteral("P2"));
        // The points swap with the entries, so P1 keeps its 3 and stays the winner.
        QCOMPARE(Text(match->score), QStringLiteral("1-3"));
        QCOMPARE(match->result.info->name, QStringLiteral("P1"));
    }

    // A score belongs to its match: whatever takes the match away takes the
    // score with it, and undo brings both back.
    void scoresGoWithTheirMatches_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("scoresLeft");
        // Deleting one match's result or one player leaves one of the three scores; clearing or
        // arranging the brackets leaves none.
        QTest::newRow("delete the match") << "delete match" << 1;
        QTest::newRow("delete a player of it") << "delete player" << 1;
        QTest::newRow("clear brackets") << "clear" << 0;
        QTest::newRow("auto arrange") << "auto" << 0;
        QTest::newRow("random arrange") << "random" << 0;
    }
    void scoresGoWithTheirMatches()
    {
        QFETCH(QString, action);
        QFETCH(int, scoresLeft);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<PlayerNode *> players = f.AddNumbered(4);
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, players);
        // Three scores are set before recording, and the saved document is kept to compare with
        // after undo.
        c.SetScore(rounds[0][0], 3, 1);
        c.SetScore(rounds[0][1], 2, 2);
        c.SetScore(rounds[1][0], 1, 0);
        const QByteArray scored = Document(c, path);
        QUndoStack history;
        const Controller::Recording recording(c, history);

        const QHash<QString, std::function<void()>> actions{
            {"delete match", [&] { c.DeleteNode(&rounds[0][0]->result); }},
            {"delete player", [&] { c.DeleteNode(players[1]); }},
            {"clear", [&] { c.ClearBrackets(); }},
            {"auto", [&] { c.ArrangeBrackets(false); }},
            {"random", [&] { c.ArrangeBrackets(true); }},
        };
        // Each row names a key of this table.
        actions.value(action)();
        MODELCHECK(c);
        // The count is checked three ways: the matches in the model, HasScores, and "score1=" in
        // the saved document.
        QCOMPARE(int(std::count_if(c.matches.cbegin(), c.matches.cend(),
                                   [](const MatchNode *match) { return match->score.has_value(); })),
                 scoresLeft);
        QCOMPARE(c.HasScores(), scoresLeft > 0);
        QCOMPARE(Document(c, path).count("score1="), scoresLeft);

        history.undo();
        MODELCHECK(c);
        // Undo brings the saved document back byte for byte, all three scores included.
        QCOMPARE(Document(c, path), scored);
    }

    // Points are made by players: when an entry's player changes or goes,
    // the match's score goes with the same step, and so do the scores of the
    // matches above that the former player had won. An entry that had no
    // player keeps the score when it gets one. Set Score then starts empty
    // instead of offering the old player's points to the new one.
    void scoreGoesWithItsPlayer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("scores");  // the quarter-finals', the semi-finals', the final's
        QTest::addColumn<QStringList>("dialog");  // the first semi-final's names and points
        // Turning the first quarter-final to P2 takes away the first semi-final's 2-0, and the
        // final's 1-0 that P1 had won, but leaves the other scores.
        QTest::newRow("another winner below") << "winner q1" << "3-1 none none 4-4 none"
                                              << QStringList{"P2", "P3", "", ""};
        // Turning the second quarter-final changes the first semi-final's second entry, so its 2-0
        // goes, but P1 still holds the final's first entry, so its 1-0 stays.
        QTest::newRow("another winner below the loser") << "winner q2" << "3-1 none none 4-4 1-0"
                                                        << QStringList{"P1", "P4", "", ""};
        // With no winner below, the entry is named after its match, "#1 Winner".
        QTest::newRow("no winner below") << "no winner q1" << "3-1 none none 4-4 none"
                                         << QStringList{"#1 Winner", "P3", "", ""};
        QTest::newRow("a score below turns the winner") << "score q1 0-5" << "0-5 none none 4-4 none"
                                                        << QStringList{"P2", "P3", "", ""};
        // 6-1 keeps P1 as the winner, so nothing above changes and the dialog still offers 2 and
        // 0.
        QTest::newRow("a score below keeps the winner") << "score q1 6-1" << "6-1 none 2-0 4-4 1-0"
                                                        << QStringList{"P1", "P3", "2", "0"};
        QTest::newRow("the same winner again") << "winner q1 again" << "3-1 none 2-0 4-4 1-0"
                                               << QStringList{"P1", "P3", "2", "0"};
        // The third quarter-final fills an entry of the second semi-final that had no player, so
        // its 4-4 stays.
        QTest::newRow("a winner where there was none") << "winner q3" << "3-1 none 2-0 4-4 1-0"
                                                       << QStringList{"P1", "P3", "2", "0"};
    }

    void scoreGoesWithItsPlayer()
    {
        QFETCH(QString, action);
        QFETCH(QString, scores);
        QFETCH(QStringList, dialog);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        // Eight players: three rounds, with four quarter-finals, two semi-finals and one final.
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(8));
        const QList<MatchNode *> &quarters = rounds[0];
        const QList<MatchNode *> &semis = rounds[1];
        MatchNode *final = rounds[2][0];
        // Set before recording: P1 beats P2 3-1, the second quarter-final goes to its first entry
        // by choice alone, and P1 wins the first semi-final 2-0.
        c.SetScore(quarters[0], 3, 1);
        c.SetWinner(quarters[1], 0);
        c.SetScore(semis[0], 2, 0);
        // The other semi-final's entries are still open.
        c.SetScore(semis[1], 4, 4);
        // With its second entry still open, the final's score cannot pick the winner, so P1 is
        // chosen first.
        c.SetWinner(final, 0);
        c.SetScore(final, 1, 0);
        QCOMPARE(final->result.info->name, QStringLiteral("P1"));
        // The saved document from before recording, which undo must give back.
        const QByteArray before = Document(c, path);
        QUndoStack history;
        const Controller::Recording recording(c, history);

        const QHash<QString, std::function<void()>> actions{
            {"winner q1", [&] { c.SetWinner(quarters[0], 1); }},
            {"winner q2", [&] { c.SetWinner(quarters[1], 1); }},
            {"no winner q1", [&] { c.SetWinner(quarters[0], -1); }},
            {"score q1 0-5", [&] { c.SetScore(quarters[0], 0, 5); }},
            {"score q1 6-1", [&] { c.SetScore(quarters[0], 6, 1); }},
            {"winner q1 again", [&] { c.SetWinner(quarters[0], 0); }},
            {"winner q3", [&] { c.SetWinner(quarters[2], 0); }},
        };
        actions.value(action)();
        MODELCHECK(c);
        QStringList shown;
        for (const MatchNode *match : {quarters[0], quarters[1], semis[0], semis[1], final})
            shown.append(Text(match->score));
        QCOMPARE(shown.join(' '), scores);
        const qsizetype scored = shown.size() - shown.count("none");
        // Two labels per scored match.
        QCOMPARE(ScoreLabels(*f.scene).size(), 2 * scored);
        // The order table shows its score column exactly while any score is left.
        QCOMPARE(c.HasScores(), f.orderTable.showScores);
        QCOMPARE(Document(c, path).count("score1="), scored);

        QStringList offered;
        // The hook reads what the dialog offers for the first semi-final and cancels, so opening
        // it changes nothing.
        OnNextModal([&offered](QWidget *widget) {
            auto *scoreDialog = static_cast<ScoreDialog *>(widget);
            offered = QStringList{scoreDialog->firstName->text(), scoreDialog->secondName->text(),
                                  scoreDialog->firstScore->text(), scoreDialog->secondScore->text()};
            Press(scoreDialog, QDialogButtonBox::Cancel);
        });
        c.EditScore(semis[0]);
        QCOMPARE(offered, dialog);

        // One step, which undo takes back whole.
        if (history.count() == 1)
            history.undo();
        // The undo above runs only when the action made a step, so an action that made none passes
        // too; either way the saved document must match the one from before recording.
        MODELCHECK(c);
        QCOMPARE(Document(c, path), before);
    }

    // Each entry's points stand at the right end of its line, just before
    // the joint and above the line, in the memo's font and colour; the
    // layout stays as it was, and without the score the drawing is what it
    // was before.
    void drawingShowsThePoints()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        // Score labels take the memo options, set here to values that the checks below can tell
        // apart.
        f.options.memoFontSize = 9;
        f.options.memoFontColor = QColor(Qt::darkGreen);
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(4));
        MatchNode *match = rounds[0][1];
        // Decided as the score will decide it, so that only the score differs.
        c.SetWinner(match, 0);
        // The bracket area, its picture and every item's place are taken before the score, to show
        // afterwards that only the labels were added.
        const QRectF area = c.BracketRect();
        const QImage unscored = Render(*f.scene, area);
        QList<QPointF> places;
        for (const Item *item : std::as_const(c.items))
            places.append(item->pos());

        c.SetScore(match, 12, 7);
        QCOMPARE(ScoreLabels(*f.scene), QStringList({"12", "7"}));
        const Match *drawn = MatchItem(c, match);
        // The match item's position is the joint where its two entry lines meet.
        const QPointF joint = drawn->pos();
        const double xSpace = f.options.xSpace;
        const QList<QPair<const QGraphicsSimpleTextItem *, const PlayerNode *>> labels{
            {drawn->score1Text, match->player1}, {drawn->score2Text, match->player2}};
        for (const auto &[label, entry] : labels) {
            const QRectF bounds = label->sceneBoundingRect();
            const double lineY = entry->Position().y();
            // The label ends left of the joint but within 5% of xSpace of it: if xSpace were 100,
            // its right edge would lie between joint.x() - 5 and joint.x().
            QVERIFY(bounds.right() < joint.x());
            QVERIFY(bounds.right() > joint.x() - 0.05 * xSpace);
            // It starts past the entry's own box, which is Layout::W wide from the entry's
            // position.
            QVERIFY(bounds.left() > entry->Position().x() + Layout::W);
            // It sits on the line or above it, with its lower edge less than half its height above
            // the line.
            QVERIFY(bounds.bottom() <= lineY);
            QVERIFY(bounds.bottom() > lineY - 0.5 * bounds.height());
            QCOMPARE(label->font().pointSize(), 9);
            QCOMPARE(label->brush().color(), QColor(Qt::darkGreen));
        }
        // The bracket's extent and every item's place are unchanged by the score.
        QCOMPARE(c.BracketRect(), area);
        for (int i = 0; i < c.items.size(); ++i)
            QCOMPARE(c.items.at(i)->pos(), places.at(i));
        QVERIFY(Render(*f.scene, area) != unscored);

        // New options reach the labels with the next rebuild.
        f.options.memoFontColor = QColor(Qt::red);
        // The options are taken up when the labels are rebuilt; rebuildAll makes this Refresh a
        // full rebuild.
        rebuildAll = true;
        c.Refresh();
        QCOMPARE(drawn->score1Text->brush().color(), QColor(Qt::red));

        // The colour is put back and rebuilt before clearing, so the last picture is drawn with
        // the same options as the unscored one.
        f.options.memoFontColor = QColor(Qt::darkGreen);
        rebuildAll = true;
        c.Refresh();
        c.ClearScore(match);
        QVERIFY(ScoreLabels(*f.scene).isEmpty());
        // Without the score, the drawing matches the unscored one pixel for pixel.
        QCOMPARE(Render(*f.scene, area), unscored);
    }

    // Undo and redo take the labels and the order table's column with the
    // score.
    void drawingAndTableFollowUndo()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(4));
        QUndoStack history;
        const Controller::Recording recording(c, history);
        // Two steps: 1-0, then 4-0 on the same match.
        c.SetScore(rounds[0][0], 1, 0);
        c.SetScore(rounds[0][0], 4, 0);
        QCOMPARE(ScoreLabels(*f.scene), QStringList({"4", "0"}));
        history.undo();
        QCOMPARE(ScoreLabels(*f.scene), QStringList({"1", "0"}));
        // After one undo the match still has a score, so the table keeps its column; after the
        // second it has none and the column goes.
        QVERIFY(f.orderTable.showScores);
        history.undo();
        QVERIFY(ScoreLabels(*f.scene).isEmpty());
        QVERIFY(!f.orderTable.showScores);
        history.redo();
        QCOMPARE(ScoreLabels(*f.scene), QStringList({"1", "0"}));
        QVERIFY(f.orderTable.showScores);
    }

    // What the two boxes hold decides whether OK can be pressed and what
    // it gives: both filled, a score; both empty, none; one alone, nothing.
    void dialogTakesBothOrNeither_data()
    {
        QTest::addColumn<QString>("typedFirst");
        QTest::addColumn<QString>("typedSecond");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QString>("score");

        QTest::newRow("both filled") << "3" << "1" << true << "3-1";
        QTest::newRow("nil all") << "0" << "0" << true << "0-0";
        QTest::newRow("both emptied") << "" << "" << true << "none";
        QTest::newRow("only the first") << "3" << "" << false << "none";
        QTest::newRow("only the second") << "" << "0" << false << "none";
        // Each box takes four digits at most, so the fifth typed digit is dropped: 12345 becomes
        // 1234.
        QTest::newRow("no more than four digits") << "12345" << "9999" << true << "1234-9999";
        // Signs are not accepted, so only the digits remain.
        QTest::newRow("no sign") << "-3" << "+2" << true << "3-2";
    }
    void dialogTakesBothOrNeither()
    {
        QFETCH(QString, typedFirst);
        QFETCH(QString, typedSecond);
        QFETCH(bool, complete);
        QFETCH(QString, score);

        // The dialog starts from 2-2, which TypeInto clears before typing.
        ScoreDialog dialog(nullptr, QStringLiteral("Ann"), QStringLiteral("Bob"), MatchScore{2, 2});
        QCOMPARE(dialog.firstScore->text(), QStringLiteral("2"));
        TypeInto(dialog.firstScore, typedFirst);
        TypeInto(dialog.secondScore, typedSecond);
        // OK is enabled only when both boxes are filled or both are empty.
        QCOMPARE(dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled(), complete);
        // Score() gives a score for two numbers and none otherwise, both boxes emptied included.
        QCOMPARE(Text(dialog.Score()), score);
    }

    // Enter in a box presses OK, while OK can be pressed.
    void enterAccepts_data()
    {
        QTest::addColumn<QString>("typedSecond");
        QTest::addColumn<int>("result");
        QTest::newRow("complete") << "5" << int(QDialog::Accepted);
        QTest::newRow("one box empty") << "" << int(QDialog::Rejected);
    }
    void enterAccepts()
    {
        QFETCH(QString, typedSecond);
        QFETCH(int, result);
        ScoreDialog dialog(nullptr, QStringLiteral("Ann"), QStringLiteral("Bob"), std::nullopt);
        // Shown and exposed, so the key presses reach a visible dialog.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.firstScore->text(), QString());
        TypeInto(dialog.firstScore, QStringLiteral("7"));
        TypeInto(dialog.secondScore, typedSecond);
        QTest::keyClick(dialog.secondScore, Qt::Key_Return);
        // With one box empty, Return leaves the result at QDialog's initial Rejected and the
        // dialog stays open; once accepted, the dialog closes.
        QCOMPARE(dialog.result(), result);
        QCOMPARE(dialog.isVisible(), result != QDialog::Accepted);
    }

    // The whole way through the drawing: the menu of a result offers Set
    // Score... for a match and Clear Score while it has one; the dialog names
    // both entries as the user knows them and starts from the score.
    void setAndClearThroughTheMenu()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        // The dialog names this player as RichNamePlain, as the checks below show.
        PlayerNode *rich = AddPlayer(c, RichName);
        PlayerNode *bob = AddPlayer(c, QStringLiteral("Bob"));
        PlayerNode *cid = AddPlayer(c, QStringLiteral("Cid"));
        MatchNode *semi = c.MakeMatch(bob, rich);
        MatchNode *final = c.MakeMatch(cid, &semi->result);

        QMap<QString, bool> shown;
        OnNextPopupMenu([&shown](QMenu *menu) {
            shown = Entries(menu);
            return nullptr;
        });
        // A player's own entry is not a match result: both score entries are offered but disabled,
        // while Delete is enabled.
        OpenContextMenu(*window->view, PlayerItem(c, rich));
        QCOMPARE(shown, (QMap<QString, bool>{{"Set &Score...", false}, {"&Clear Score", false}, {"&Delete", true}}));

        // Opens the result's menu, records its entries and picks Set Score...; the dialog hook
        // records the names and starting points, types into both boxes and presses OK. Returns the
        // names followed by the starting points.
        auto setScore = [&](MatchNode *match, const QString &first, const QString &second) {
            QStringList names;
            QStringList start;
            OnNextPopupMenu([&shown](QMenu *menu) {
                shown = Entries(menu);
                return Entry(menu, QStringLiteral("Set &Score..."));
            });
            OnNextModal([&](QWidget *widget) {
                auto *dialog = static_cast<ScoreDialog *>(widget);
                names = QStringList{dialog->firstName->text(), dialog->secondName->text()};
                start = QStringList{dialog->firstScore->text(), dialog->secondScore->text()};
                TypeInto(dialog->firstScore, first);
                TypeInto(dialog->secondScore, second);
                Press(dialog, QDialogButtonBox::Ok);
            });
            OpenContextMenu(*window->view, PlayerItem(c, &match->result));
            return names + start;
        };

        // The semi-final had no score, so both boxes start empty; 3-1 makes the first entry, the
        // player with the rich name, the winner.
        QCOMPARE(setScore(semi, "3", "1"), QStringList({RichNamePlain, "Bob", "", ""}));
        // Before the first score, Clear Score was offered but disabled; the default of true makes
        // a missing entry fail.
        QCOMPARE(shown.value("&Clear Score", true), false);
        QCOMPARE(Text(semi->score), QStringLiteral("3-1"));
        QCOMPARE(semi->result.info, rich->info);

        // The final's first entry is the semi-final's winner, named as that player, and 0-2 gives
        // the final to Cid.
        QCOMPARE(setScore(final, "0", "2"), QStringList({RichNamePlain, "Cid", "", ""}));
        QCOMPARE(final->result.info, cid->info);
        // Emptying both boxes and pressing OK removes the score; the boxes had started at 3 and 1,
        // and the winner stays.
        QCOMPARE(setScore(semi, "", ""), QStringList({RichNamePlain, "Bob", "3", "1"}));
        // The menu was opened while the 3-1 stood, so Clear Score was enabled.
        QCOMPARE(shown.value("&Clear Score"), true);
        QCOMPARE(Text(semi->score), QStringLiteral("none"));
        QCOMPARE(semi->result.info, rich->info);

        OnNextPopupMenu([&shown](QMenu *menu) {
            shown = Entries(menu);
            return Entry(menu, QStringLiteral("&Clear Score"));
        });
        OpenContextMenu(*window->view, PlayerItem(c, &final->result));
        QCOMPARE(shown.value("&Clear Score"), true);
        QCOMPARE(Text(final->score), QStringLiteral("none"));
        // The edits made through the window leave it marked as changed, with its title ending in "
        // *".
        QVERIFY(window->windowTitle().endsWith(QLatin1String(" *")));
    }

    // The second grand final, once the winners' champion has won the first,
    // is not needed: its menu offers neither Set Winner nor Set Score.
    void notNeededMatchOffersNoResult()
    {
        ShownWindow window;
        QVERIFY(window.Start());
        Controller &c = *window->controller;
        for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid"),
                                    QStringLiteral("Dan")})
            AddPlayer(c, name);
        // Four players in double elimination, arranged automatically, with every match then given
        // to its first entry.
        c.SetFormat(TournamentFormat::DoubleElimination);
        c.ArrangeBrackets(false);
        for (MatchNode *match : c.matches)
            c.SetWinner(match, 0);
        // The match at index 3 of the derived matches is the one checked; the first three are
        // given to their first entry below.
        MatchNode *decider = c.Derived().Matches().at(3);
        QMap<QString, bool> shown;
        // It is set only from an entry with a submenu, the winner choice. Because it starts true,
        // the second check fails unless that submenu is there and disabled.
        bool winnerOffered = true;
        const auto open = [&](MatchNode *match) {
            OnNextPopupMenu([&](QMenu *menu) {
                shown = Entries(menu);
                for (QAction *action : menu->actions()) {
                    if (action->menu())
                        winnerOffered = action->isEnabled();
                }
                return nullptr;
            });
            OpenContextMenu(*window->view, PlayerItem(c, &match->result));
        };
        // Before the other derived matches are decided again, this match is still offered both a
        // winner and a score.
        open(decider);
        QVERIFY(winnerOffered);
        QCOMPARE(shown.value(QStringLiteral("Set &Score...")), true);

        for (MatchNode *match : c.Derived().Matches().mid(0, 3))
            c.SetWinner(match, 0);
        open(decider);
        QVERIFY(!winnerOffered);
        QCOMPARE(shown.value(QStringLiteral("Set &Score...")), false);
    }

    // An entry still waiting for its match is named after that match.
    void dialogNamesAnOpenEntry()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(4));
        // The first semi-final goes to P2, and the other first-round match stays undecided.
        c.SetWinner(rounds[0][0], 1);
        QStringList names;
        OnNextModal([&names](QWidget *widget) {
            auto *dialog = static_cast<ScoreDialog *>(widget);
            names = QStringList{dialog->firstName->text(), dialog->secondName->text()};
            Press(dialog, QDialogButtonBox::Cancel);
        });
        c.EditScore(rounds[1][0]);
        // The open entry is named "#2 Winner", after the match it waits on, and cancelling leaves
        // no score.
        QCOMPARE(names, QStringList({"P2", "#2 Winner"}));
        QVERIFY(!rounds[1][0]->score);
    }

    // A name's '&' shows in the dialog instead of marking an access key.
    void dialogShowsAmpersandsOfNames()
    {
        ScoreDialog dialog(nullptr, QStringLiteral("R&D"), QStringLiteral("Smith & Sons"), std::nullopt);
        for (const QLabel *label : {dialog.firstName, dialog.secondName})
            QVERIFY2(QKeySequence::mnemonic(label->text()).isEmpty(), qPrintable(label->text()));
        QCOMPARE(dialog.firstName->text(), QStringLiteral("R&&D"));
    }

    // A name too costly to draw is named as the drawing shows it: by the
    // start of its text, cut with an ellipsis.
    void dialogNamesAnOutsizedEntryByItsPreview()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        const QList<QList<MatchNode *>> rounds = FullBracket(&c, f.AddNumbered(2));
        // The name is set directly on the player's info, so the dialog reads it as stored.
        rounds[0][0]->player1->info->name = QStringLiteral("<b>%1</b>").arg(QString(5000, u'x'));
        QStringList names;
        OnNextModal([&names](QWidget *widget) {
            auto *dialog = static_cast<ScoreDialog *>(widget);
            names = QStringList{dialog->firstName->text(), dialog->secondName->text()};
            Press(dialog, QDialogButtonBox::Cancel);
        });
        c.EditScore(rounds[0][0]);
        // Only the outsized name is cut to 100 letters and an ellipsis; the other is passed on as
        // stored.
        QCOMPARE(names, QStringList({QString(100, u'x') + QChar(0x2026), rounds[0][0]->player2->info->name}));
    }
};

QTEST_MAIN(TestScore)
#include "tst_score.moc"
