/*
 * Checks BracketDraw::Make and BracketDraw::Rows against fixed expectations for player counts from
 * zero to thirteen, with and without a scripted random source. Each data row gives the player
 * count, the numbers the random source should hand out, the pairings expected in the order made,
 * and the rows expected. The test turns each pairing's source and target into names and compares
 * them, checks that every scripted number was drawn, then feeds the same draw to Rows and compares
 * the row names.
 */
#include <QtTest>

#include "model/bracketdraw.h"

namespace {

// Players are P1..Pn in entry order; Wk is the winner of the k-th pairing.
QString EntryName(int entry, int players)
{
    // Entries below the player count are players; those at or above it are results of pairings.
    // With 3 players, entry 2 gives P3, entry 3 gives W1 and entry 4 gives W2.
    return entry < players ? QStringLiteral("P%1").arg(entry + 1) : QStringLiteral("W%1").arg(entry - players + 1);
}

QStringList Names(const char *names)
{
    // Splits on spaces and skips empty parts, so "P1-P2 W1-W2" gives two entries.
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The draw alone: no window, scene or controller.
class TestBracketDraw : public QObject
{
    Q_OBJECT
private slots:
    void pairingsAndRows_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<QList<int>>("random");  // the numbers rand() would give; empty: seeded
        QTest::addColumn<QStringList>("pairings"); // first entry - second entry, in the order made
        QTest::addColumn<QStringList>("rows");

        // Zero players give neither pairings nor rows; one player gives a lone row and no pairing.
        QTest::newRow("none") << 0 << QList<int>() << QStringList() << QStringList();
        QTest::newRow("one") << 1 << QList<int>() << QStringList() << Names("P1");
        QTest::newRow("2") << 2 << QList<int>() << Names("P1-P2") << Names("P1 P2");
        QTest::newRow("3") << 3 << QList<int>() << Names("P3-P2 P1-W1") << Names("P1 P3 P2");
        QTest::newRow("5") << 5 << QList<int>() << Names("P5-P4 P1-W1 P3-P2 W2-W3") << Names("P1 P5 P4 P3 P2");
        QTest::newRow("6") << 6 << QList<int>() << Names("P6-P3 P4-P5 P1-W2 W1-P2 W3-W4")
                           << Names("P1 P4 P5 P6 P3 P2");
        QTest::newRow("8") << 8 << QList<int>() << Names("P1-P8 P7-P2 P3-P6 P5-P4 W1-W4 W3-W2 W5-W6")
                           << Names("P1 P8 P5 P4 P3 P6 P7 P2");
        QTest::newRow("13") << 13 << QList<int>()
                            << Names("P13-P4 P5-P12 P11-P6 P7-P10 P9-P8 P1-W5 W4-P2 P3-W3 W2-W1 W6-W9 W8-W7 W10-W11")
                            << Names("P1 P9 P8 P5 P12 P13 P4 P3 P11 P6 P7 P10 P2");
        // Per match: the partner's place among the rest, then a flip of the
        // placement when odd.
        QTest::newRow("4 random, even numbers") << 4 << QList<int>{0, 0, 0, 0, 0, 0} << Names("P1-P4 P3-P2 W1-W2")
                                                << Names("P1 P4 P3 P2");
        QTest::newRow("4 random, a partner drawn and flips") << 4 << QList<int>{2, 1, 0, 0, 0, 1}
                                                             << Names("P4-P3 P1-P2 W2-W1") << Names("P1 P2 P4 P3");
        // Two numbers are taken per pairing, so three players with two pairings use four numbers
        // and four players with three pairings use six.
        QTest::newRow("3 random") << 3 << QList<int>{7, 3, 5, 1} << Names("P2-P3 W1-P1") << Names("P2 P3 P1");
    }
    void pairingsAndRows()
    {
        QFETCH(int, players);
        QFETCH(QList<int>, random);
        QFETCH(QStringList, pairings);
        QFETCH(QStringList, rows);

        qsizetype drawn = 0;
        // drawn counts how many numbers Make asked for, so the count can be compared with the
        // list's size afterwards.
        const std::function<int()> next = [&] { return random.at(drawn++); };
        // An empty list passes no generator at all.
        const QList<BracketDraw::Pairing> draw = BracketDraw::Make(players, random.isEmpty() ? nullptr : next);
        QStringList madePairings;
        for (const BracketDraw::Pairing &pairing : draw)
            madePairings << EntryName(pairing.source, players) + QLatin1Char('-') + EntryName(pairing.target, players);
        QCOMPARE(madePairings, pairings);
        // Every scripted number must have been asked for, no fewer.
        QCOMPARE(drawn, random.size());

        QStringList madeRows;
        // Rows gets the same draw, so the row order follows the pairings just checked.
        for (int row : BracketDraw::Rows(players, draw))
            madeRows << EntryName(row, players);
        QCOMPARE(madeRows, rows);
    }
};

// No application object is made.
QTEST_APPLESS_MAIN(TestBracketDraw)
#include "tst_bracketdraw.moc"
