#include <QtTest>

#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QGraphicsSimpleTextItem>

#include <QSignalSpy>
#include <QUndoStack>

#include "app/controller.h"
#include "output/textexport.h"
#include "modelcheck.h"
#include "scene/item.h"
#include "scene/richtextitem.h"

namespace {

using Format = TournamentFormat::Format;

// The lines of text the drawing shows besides its items: the headings.
QStringList Headings(const Controller &c)
{
    QStringList texts;
    for (const QGraphicsItem *item : c.scene->items(Qt::AscendingOrder)) {
        if (const auto *text = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item))
            texts.append(text->text());
    }
    return texts;
}

QString NameIn(const PlayerNode *entry)
{
    return entry->info ? entry->info->name : QString();
}

} // namespace

class TestDerivedMatches : public QObject
{
    Q_OBJECT
private slots:
    // The matches each format derives once the bracket is one tree, drawn
    // under the sections' headings; before that, one line says why not.
    void formatsDeriveTheirMatches_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("derived");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("single") << int(Format::SingleElimination) << 8 << 0 << QStringList();
        QTest::newRow("third place") << int(Format::ThirdPlace) << 8 << 1 << QStringList{QStringLiteral("Third Place")};
        QTest::newRow("third place without semifinals")
            << int(Format::ThirdPlace) << 3 << 0
            << QStringList{QStringLiteral("A third-place match needs a semifinal on each side of the final.")};
        const QStringList double_{QStringLiteral("Winners' Bracket"), QStringLiteral("Losers' Bracket"),
                                  QStringLiteral("Grand Final")};
        QTest::newRow("double of 8") << int(Format::DoubleElimination) << 8 << 8 << double_;
        QTest::newRow("double of 5") << int(Format::DoubleElimination) << 5 << 5 << double_;
        QTest::newRow("double of 2") << int(Format::DoubleElimination) << 2 << 2
                                     << QStringList{QStringLiteral("Winners' Bracket"), QStringLiteral("Grand Final")};
    }
    void formatsDeriveTheirMatches()
    {
        QFETCH(int, format);
        QFETCH(int, players);
        QFETCH(int, derived);
        QFETCH(QStringList, headings);
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(players);
        c.SetFormat(Format(format));
        const QString why = QStringLiteral("Derived matches appear when the bracket is one tree.");
        QCOMPARE(Headings(c), format == Format::SingleElimination ? QStringList() : QStringList{why});
        QVERIFY(c.Derived().Matches().isEmpty());

        c.ArrangeBrackets(false);
        MODELCHECK(c);
        QCOMPARE(c.Derived().Matches().size(), derived);
        QCOMPARE(Headings(c), headings);
        // Below the players' rows, inside the drawing.
        const QRectF bracket = c.BracketRect();
        int losersLevel = 0;
        for (const MatchNode *match : c.Derived().Matches()) {
            QVERIFY(match->result.Position().y() > c.playerNodes.constFirst()->Position().y());
            QVERIFY(bracket.contains(c.ItemOf(&match->result)->sceneBoundingRect().center()));
            if (c.Derived().SectionOf(match) == DerivedBracket::Section::Losers)
                losersLevel = std::max(losersLevel, match->result.level);
        }
        // The grand final is drawn right of the whole losers' bracket.
        for (const MatchNode *match : c.Derived().Matches()) {
            if (c.Derived().SectionOf(match) == DerivedBracket::Section::GrandFinal)
                QVERIFY(match->result.level > losersLevel);
        }

        // Taking the bracket apart takes them away again.
        c.DeleteNode(&c.matches.constLast()->result);
        MODELCHECK(c);
        QVERIFY(c.Derived().Matches().isEmpty());
        QCOMPARE(Headings(c), format == Format::SingleElimination ? QStringList() : QStringList{why});
    }

    // A drop follows the winners' match it comes from, and a derived result
    // played by a player who no longer drops there goes, as stale winners do.
    void derivedEntriesFollowTheWinners()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(4);
        c.SetFormat(Format::DoubleElimination);
        c.ArrangeBrackets(false);
        MatchNode *first = c.matches.at(0);
        MatchNode *second = c.matches.at(1);
        MatchNode *losersFirst = c.Derived().Matches().at(0);
        QCOMPARE(losersFirst->player1->source, first);
        QVERIFY(!losersFirst->player1->info);

        c.SetWinner(first, 0);
        c.SetWinner(second, 0);
        QCOMPARE(NameIn(losersFirst->player1), NameIn(first->player2));
        QCOMPARE(NameIn(losersFirst->player2), NameIn(second->player2));
        c.SetScore(losersFirst, 3, 1);
        QCOMPARE(NameIn(&losersFirst->result), NameIn(first->player2));
        MODELCHECK(c);

        // The other player of the first match drops now: the derived result
        // they did not play goes, the derived match stays where it was.
        c.SetWinner(first, 1);
        QCOMPARE(c.Derived().Matches().at(0), losersFirst);
        QCOMPARE(NameIn(losersFirst->player1), NameIn(first->player1));
        QVERIFY(!losersFirst->result.info);
        QVERIFY(!losersFirst->score);
        MODELCHECK(c);

        // Winners set on derived matches count like any: the grand final
        // waits for the losers' champion.
        c.SetWinner(losersFirst, 0);
        c.SetWinner(c.matches.at(2), 1);
        MatchNode *losersFinal = c.Derived().Matches().at(1);
        c.SetWinner(losersFinal, 1);
        const MatchNode *grandFinal = c.Derived().Matches().at(2);
        QCOMPARE(NameIn(grandFinal->player1), NameIn(&c.matches.at(2)->result));
        QCOMPARE(NameIn(grandFinal->player2), NameIn(&losersFinal->result));
        MODELCHECK(c);

        // The deciding second match waits for the first; once the winners'
        // champion has won that, it is not needed and says so.
        const MatchNode *decider = c.Derived().Matches().at(3);
        const auto shown = [&c](const PlayerNode *slot) {
            return static_cast<Player *>(c.ItemOf(slot))->nameText->toPlainText();
        };
        // It is played only if needed, and says so.
        QCOMPARE(shown(decider->player1), QStringLiteral("#6 Loser (if needed)"));
        c.SetWinner(c.Derived().Matches().at(2), 0);
        QVERIFY(decider->player1->NotNeeded() && decider->player2->NotNeeded());
        QCOMPARE(shown(decider->player1), QStringLiteral("Not needed"));
        c.SetWinner(c.Derived().Matches().at(2), 1);
        QVERIFY(!decider->player1->NotNeeded());
        QCOMPARE(NameIn(decider->player1), NameIn(&c.matches.at(2)->result));
        MODELCHECK(c);
    }

    // A drag that keeps every pairing keeps every derived result, its
    // points turned where the two players changed sides; a change that
    // parts a pairing clears its result and says how many went. One step
    // either way, which undo takes back whole.
    void derivedResultsFollowTheirPairings_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("cleared");
        QTest::newRow("#4 onto #3: the same players, top and bottom swapped") << "swap 3 4" << 0;
        QTest::newRow("#8 onto #7: the halves swapped") << "swap 7 8" << 0;
        QTest::newRow("#1 won by its other player") << "winner 1" << 4;
    }
    void derivedResultsFollowTheirPairings()
    {
        QFETCH(QString, edit);
        QFETCH(int, cleared);
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(8);
        c.SetFormat(Format::DoubleElimination);
        c.ArrangeBrackets(false);
        // Played up to the winners' final (#12): round one's upper players,
        // then each derived match's first entry, P6 beating P7 3-1 in #6.
        const auto byNumber = [&c](int number) { return c.OrderedMatches().at(number - 1); };
        for (const int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
            MatchNode *match = byNumber(number);
            if (number == 6)
                c.SetScore(match, 3, 1);
            else
                c.SetWinner(match, 0);
        }
        QCOMPARE(NameIn(byNumber(6)->player1), QStringLiteral("P6"));
        QCOMPARE(NameIn(&byNumber(6)->result), QStringLiteral("P6"));
        // Each derived result by its pairing, the points the first named made first.
        const auto results = [&c] {
            QStringList texts;
            for (const MatchNode *match : c.Derived().Matches()) {
                if (!match->result.info && !match->score)
                    continue;
                QString first = NameIn(match->player1);
                QString second = NameIn(match->player2);
                std::optional<MatchScore> score = match->score;
                if (second < first) {
                    std::swap(first, second);
                    if (score)
                        score = MatchScore{score->second, score->first};
                }
                texts << QStringLiteral("%1 v %2: %3 %4")
                             .arg(first, second, NameIn(&match->result),
                                  score ? QStringLiteral("%1-%2").arg(score->first).arg(score->second) : QString());
            }
            texts.sort();
            return texts;
        };
        const QStringList before = results();
        QCOMPARE(before.size(), 5);
        const QString all = before.join(QLatin1Char(','));
        QVERIFY(all.contains(QStringLiteral(" 3-1")) || all.contains(QStringLiteral(" 1-3")));

        QUndoStack history;
        const Controller::Recording recording(c, history);
        QSignalSpy told(&c, &Controller::derivedResultsCleared);
        const QStringList words = edit.split(QLatin1Char(' '));
        if (words.at(0) == QLatin1String("swap"))
            c.MakeMatch(&byNumber(words.at(1).toInt())->result, &byNumber(words.at(2).toInt())->result);
        else
            c.SetWinner(byNumber(words.at(1).toInt()), 1);
        MODELCHECK(c);
        QCOMPARE(history.count(), 1);
        if (cleared == 0) {
            QCOMPARE(results(), before);
            QCOMPARE(told.size(), 0);
        } else {
            QCOMPARE(results().size(), before.size() - cleared);
            QCOMPARE(told.size(), 1);
            QCOMPARE(told.constFirst().constFirst().toInt(), cleared);
        }
        history.undo();
        MODELCHECK(c);
        QCOMPARE(results(), before);
    }

    // Leaving a format keeps its derived results with the document; coming
    // back gives them back, as a document saved and read meanwhile does.
    // Each change of format is one step.
    void derivedResultsOutliveTheirFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("away");
        QTest::addColumn<int>("results");
        QTest::newRow("double, single, double") << int(Format::DoubleElimination) << int(Format::SingleElimination) << 3;
        QTest::newRow("double, third place, double") << int(Format::DoubleElimination) << int(Format::ThirdPlace) << 3;
        QTest::newRow("third place, single, third place") << int(Format::ThirdPlace) << int(Format::SingleElimination) << 1;
    }
    void derivedResultsOutliveTheirFormat()
    {
        QFETCH(int, format);
        QFETCH(int, away);
        QFETCH(int, results);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("away.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(8);
        c.SetFormat(Format(format));
        c.ArrangeBrackets(false);
        for (MatchNode *match : c.matches.mid(0, 6))
            c.SetWinner(match, 0);
        for (qsizetype k = 0; k < results; ++k)
            c.SetScore(c.Derived().Matches().at(k), 2, 1);
        const auto picture = [&c] {
            QStringList texts;
            for (const MatchNode *match : c.Derived().Matches())
                texts << NameIn(match->player1) + QLatin1Char('-') + NameIn(match->player2) + QLatin1Char(':')
                             + NameIn(&match->result) + (match->score ? QStringLiteral("+") : QString());
            return texts;
        };
        const QStringList played = picture();
        QCOMPARE(played.join(QString()).count(QLatin1Char('+')), results);

        QUndoStack history;
        const Controller::Recording recording(c, history);
        QSignalSpy told(&c, &Controller::derivedResultsCleared);
        c.SetFormat(Format(away));
        QVERIFY(c.SaveDocument(path));
        c.SetFormat(Format(format));
        QCOMPARE(picture(), played);
        QCOMPARE(history.count(), 2);
        history.undo();
        history.undo();
        QCOMPARE(picture(), played);
        history.redo();
        QCOMPARE(c.Format(), Format(away));
        history.redo();
        QCOMPARE(picture(), played);
        QCOMPARE(told.size(), 0);
        MODELCHECK(c);

        // Saved while away, read, and brought back.
        f.NewDocument();
        QVERIFY(c.LoadDocument(path));
        QVERIFY(c.lastFileWarning.isEmpty());
        QCOMPARE(c.Format(), Format(away));
        c.SetFormat(Format(format));
        QCOMPARE(picture(), played);
        MODELCHECK(c);
    }

    // A second grand final that is not needed takes neither winner nor
    // score: what was tried on it is not there when it becomes needed.
    void notNeededMatchTakesNoResult()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(4);
        c.SetFormat(Format::DoubleElimination);
        c.ArrangeBrackets(false);
        for (MatchNode *match : c.matches)
            c.SetWinner(match, 0);
        for (MatchNode *match : c.Derived().Matches().mid(0, 3))
            c.SetWinner(match, 0);
        MatchNode *decider = c.Derived().Matches().at(3);
        QVERIFY(c.Derived().NotNeeded(decider));
        QVERIFY(!c.CanSetResult(decider));
        QVERIFY(c.CanSetResult(c.Derived().Matches().at(2)));
        c.SetScore(decider, 3, 1);
        c.SetWinner(decider, 0);
        QVERIFY(!decider->score && !decider->result.info);

        // Once the losers' champion wins the first, the decider is open.
        c.SetWinner(c.Derived().Matches().at(2), 1);
        QVERIFY(c.CanSetResult(decider));
        QVERIFY(!decider->score && !decider->result.info);
        MODELCHECK(c);
    }

    // The Orders table and its export give each match's round within its
    // own bracket, not the drawing's column.
    void levelsAreRoundsWithinTheirBracket()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(13);
        c.SetFormat(Format::DoubleElimination);
        c.ArrangeBrackets(false);
        QHash<QString, QStringList> levels;
        const QList<QStringList> rows = TextExport::OrderCells(c, [](const QString &name) { return name; });
        for (const QStringList &row : rows.mid(1))
            levels[row.at(2)].append(row.at(1));
        QCOMPARE(levels.value(QStringLiteral("W")),
                 QStringList({"1", "1", "1", "1", "1", "2", "2", "2", "2", "3", "3", "4"}));
        QCOMPARE(levels.value(QStringLiteral("L")),
                 QStringList({"1", "2", "2", "2", "2", "3", "3", "4", "4", "5", "6"}));
        QCOMPARE(levels.value(QStringLiteral("GF")), QStringList({"1", "2"}));
        for (const MatchNode *match : c.OrderedMatches())
            QCOMPARE(f.orderTable.roundOf(match), c.Derived().RoundOf(match));
    }

    // Derived positions are not the user's structure: no drag, no drop, no
    // delete; the menu offers no Delete either.
    void derivedPositionsRefuseEdits()
    {
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(4);
        c.SetFormat(Format::ThirdPlace);
        c.ArrangeBrackets(false);
        MatchNode *third = c.Derived().Matches().constFirst();
        PlayerNode *slot = third->player1;
        QVERIFY(!c.CanMakeMatch(c.playerNodes.constFirst(), slot));
        QVERIFY(!c.CanMakeMatch(slot, c.playerNodes.constFirst()));
        QVERIFY(!c.CanMakeMatch(&third->result, &c.matches.constLast()->result));
        QVERIFY(!c.ItemAt(c.ItemOf(slot)->sceneBoundingRect().center()));
        const quint64 structure = c.structure;
        c.DeleteNode(slot);
        c.DeleteNode(&third->result);
        QCOMPARE(c.structure, structure);
        QCOMPARE(c.Derived().Matches().size(), 1);
        MODELCHECK(c);
    }

    // A winner on a derived match is one step, and so is a change of the
    // winners' bracket that clears derived results: undo and redo retrace
    // both, derived results and all.
    void derivedResultsRetrace()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("doc.lmr"));
        ModelCheck::Fixture f;
        Controller &c = *f.controller;
        f.AddNumbered(8);
        c.SetFormat(Format::DoubleElimination);
        c.ArrangeBrackets(false);
        for (MatchNode *match : c.matches.mid(0, 4))
            c.SetWinner(match, 0);
        QUndoStack history;
        const Controller::Recording recording(c, history);
        // The document does not hold derived results yet: the drawing's
        // texts picture them.
        const auto picture = [&c] {
            QByteArray shown;
            for (const PlayerNode *slot : c.Derived().Slots())
                shown += NameIn(slot).toUtf8() + ',';
            for (const MatchNode *match : c.Derived().Matches())
                shown += NameIn(&match->result).toUtf8() + (match->score ? "+" : "-");
            return shown;
        };
        QList<QByteArray> pictures{picture()};
        MatchNode *losersFirst = c.Derived().Matches().constFirst();
        QVERIFY(losersFirst->player1->info && losersFirst->player2->info);
        const QList<std::function<void()>> actions{
            [&] { c.SetScore(c.Derived().Matches().constFirst(), 2, 0); },
            [&] { c.SetWinner(c.matches.constFirst(), 1); },
            [&] { c.SetWinner(c.Derived().Matches().constFirst(), 1); },
            [&] { c.SetWinner(c.matches.at(1), -1); },
        };
        for (const auto &action : actions) {
            action();
            pictures.append(picture());
        }
        QCOMPARE(history.count(), actions.size());
        QVERIFY(pictures.at(1).contains('+'));
        QVERIFY(!pictures.at(2).contains('+'));
        const QString failure = ModelCheck::Retrace(c, history, pictures, picture);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_MAIN(TestDerivedMatches)
#include "tst_derivedmatches.moc"
