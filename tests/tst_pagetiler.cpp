/*
 * Checks that PageTiler splits a drawing rectangle into a grid of page-sized source rectangles,
 * and names each page, against cases worked by hand. Each data function supplies a drawing, a page
 * size and the expected results. Each test builds a tiler with a 30-pixel label height and
 * compares its row and column counts, its page count and each page's source or label. The label
 * test also checks the strip shared by every page.
 */
#include <QtTest>

#include "output/pagetiler.h"

class TestPageTiler : public QObject
{
    Q_OBJECT
private slots:
    // The pages go left to right, then top to bottom; each repeats `overlap`
    // of its neighbours and the last of a row or column takes what is left.
    // Once the drawing needs more than one page, a strip at the foot of each
    // is kept for the label.
    void tilesCoverTheDrawing_data()
    {
        QTest::addColumn<QRectF>("drawing");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<qreal>("overlap");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QRectF>>("sources");

        const QSizeF page(700, 1000);
        QTest::newRow("fits: one page")
            << QRectF(-15, -20, 300, 200) << page << 20.0 << 1 << 1 << QList<QRectF>{{-15, -20, 300, 200}};
        QTest::newRow("fits exactly, label strip not needed")
            << QRectF(0, 0, 700, 1000) << page << 20.0 << 1 << 1 << QList<QRectF>{{0, 0, 700, 1000}};
        // 2000 high, 970 usable per page and a step of 970 - 20 = 950: rows start at 0, 950 and
        // 1900, and the last keeps 2000 - 1900 = 100.
        QTest::newRow("tall: three rows")
            << QRectF(0, 0, 500, 2000) << page << 20.0 << 3 << 1
            << QList<QRectF>{{0, 0, 500, 970}, {0, 950, 500, 970}, {0, 1900, 500, 100}};
        QTest::newRow("wide: two columns")
            << QRectF(10, 5, 1000, 900) << page << 20.0 << 1 << 2
            << QList<QRectF>{{10, 5, 700, 900}, {690, 5, 320, 900}};
        // 990 would fit one page's height, but the width forces a grid, so the label strip cuts
        // each page to 970 and a second row of 40 is needed.
        QTest::newRow("wide, and too tall beside the label")
            << QRectF(0, 0, 800, 990) << page << 20.0 << 2 << 2
            << QList<QRectF>{{0, 0, 700, 970}, {680, 0, 120, 970}, {0, 950, 700, 40}, {680, 950, 120, 40}};
        // Two columns reach 700 + 680 = 1380 exactly, so 1381 spills into a third column at 1360.
        QTest::newRow("ends on a page's edge")
            << QRectF(0, 0, 1380, 970) << page << 20.0 << 1 << 2
            << QList<QRectF>{{0, 0, 700, 970}, {680, 0, 700, 970}};
        QTest::newRow("a pixel more takes a page more")
            << QRectF(0, 0, 1381, 970) << page << 20.0 << 1 << 3
            << QList<QRectF>{{0, 0, 700, 970}, {680, 0, 700, 970}, {1360, 0, 21, 970}};
        // An overlap of 20 exceeds half of a 30-wide page, so it drops to 15: columns start at 0,
        // 15, 30 and 45, and the last is 70 - 45 = 25 wide.
        QTest::newRow("overlap cut to half a page")
            << QRectF(0, 0, 70, 10) << QSizeF(30, 40) << 20.0 << 1 << 4
            << QList<QRectF>{{0, 0, 30, 10}, {15, 0, 30, 10}, {30, 0, 30, 10}, {45, 0, 25, 10}};
    }

    void tilesCoverTheDrawing()
    {
        QFETCH(QRectF, drawing);
        QFETCH(QSizeF, page);
        QFETCH(qreal, overlap);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<QRectF>, sources);

        // Once tiled, a 1000-high page keeps 970 for the drawing.
        const qreal labelHeight = 30;
        const PageTiler tiler(drawing, page, overlap, labelHeight);
        QCOMPARE(tiler.Rows(), rows);
        QCOMPARE(tiler.Columns(), columns);
        QCOMPARE(tiler.Count(), sources.size());
        for (int i = 0; i < sources.size(); ++i)
            QCOMPARE(tiler.Source(i), sources.at(i));
    }

    void labelsGiveEachPagesPlace_data()
    {
        QTest::addColumn<QSizeF>("drawing");
        QTest::addColumn<QRectF>("labelRect");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("one page: no label") << QSizeF(700, 1000) << QRectF() << QStringList(QString());
        QStringList grid;
        for (int row = 1; row <= 3; ++row) {
            for (int column = 1; column <= 4; ++column)
                grid << QStringLiteral("row %1, column %2 of 3 \u00d7 4").arg(row).arg(column);
        }
        // With a step of 680 across and 950 down, 2740 = 700 + 3 × 680 gives four columns and 2870
        // = 970 + 2 × 950 gives three rows. The label strip sits under the 970.
        QTest::newRow("three rows of four") << QSizeF(2740, 2870) << QRectF(0, 970, 700, 30) << grid;
    }

    void labelsGiveEachPagesPlace()
    {
        QFETCH(QSizeF, drawing);
        QFETCH(QRectF, labelRect);
        QFETCH(QStringList, labels);

        const PageTiler tiler(QRectF(QPointF(0, 0), drawing), QSizeF(700, 1000), 20, 30);
        QCOMPARE(tiler.LabelRect(), labelRect);
        QCOMPARE(tiler.Count(), labels.size());
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(tiler.Label(i), labels.at(i));
    }
};

QTEST_GUILESS_MAIN(TestPageTiler)
#include "tst_pagetiler.moc"
