// The largest exports are written, and one unit more is refused with its
// size rounded up, so that it never reads as within the limit.

#include <QtTest>

#include "output/exportlimits.h"

class TestExportLimits : public QObject
{
    Q_OBJECT

private slots:
    void textLimit_data();
    void textLimit();
    void pictureOfExactlyThePixelsIsDrawn();
};

void TestExportLimits::textLimit_data()
{
    QTest::addColumn<qint64>("columns");
    // Empty when the text may be written.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("exactly at the limit") << ExportLimits::TextColumns << QString();
    QTest::newRow("one column over")
        << ExportLimits::TextColumns + 1
        << "The text would take about 1025 MB; an export writes at most 1024 MB.";
}

void TestExportLimits::textLimit()
{
    QFETCH(qint64, columns);
    QFETCH(QString, refusal);

    QCOMPARE(ExportLimits::TextTooLarge(columns), refusal);
}

// The widest rows the writer takes, as many as make the pixels allowed.
void TestExportLimits::pictureOfExactlyThePixelsIsDrawn()
{
    const qint64 rows = ExportLimits::ImagePixels / ExportLimits::ImageWidth;
    QCOMPARE(rows * ExportLimits::ImageWidth, ExportLimits::ImagePixels);
    QCOMPARE(ExportLimits::PictureTooLarge(QSizeF(qreal(ExportLimits::ImageWidth), qreal(rows))), QString());
}

QTEST_GUILESS_MAIN(TestExportLimits)
#include "tst_exportlimits.moc"
