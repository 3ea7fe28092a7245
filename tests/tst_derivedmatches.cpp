#include <QtTest>

#include <QGraphicsScene>
#include <QTemporaryDir>
#include <QGraphicsSimpleTextItem>

#include <QUndoStack>

#include "app/controller.h"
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
        QTest::newRow("third place without semifinals") << int(Format::ThirdPlace) << 3 << 0 << QStringList();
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
        for (const MatchNode *match : c.Derived().Matches()) {
            QVERIFY(match->result.Position().y() > c.playerNodes.constFirst()->Position().y());
            QVERIFY(bracket.contains(c.ItemOf(&match->result)->sceneBoundingRect().center()));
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
        QCOMPARE(shown(decider->player1), QStringLiteral("#6 Loser"));
        c.SetWinner(c.Derived().Matches().at(2), 0);
        QVERIFY(decider->player1->NotNeeded() && decider->player2->NotNeeded());
        QCOMPARE(shown(decider->player1), QStringLiteral("Not needed"));
        c.SetWinner(c.Derived().Matches().at(2), 1);
        QVERIFY(!decider->player1->NotNeeded());
        QCOMPARE(NameIn(decider->player1), NameIn(&c.matches.at(2)->result));
        MODELCHECK(c);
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
