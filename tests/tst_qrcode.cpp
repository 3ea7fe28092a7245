/*
 * Checks QrCode::Image, which draws text as a square black-and-white QR symbol of whole modules,
 * each scale pixels wide, inside a light quiet zone. The tests check the symbol's side length, the
 * finder patterns in three corners, that equal text gives an equal image, and that text over the
 * capacity gives a null image. Dark and FinderAt read modules by sampling pixels.
 */
#include <QtTest>

#include "net/qrcode.h"

namespace {

// Samples only the module's centre pixel, so anti-aliased edges cannot matter; for example scale 5
// and module (2, 3) read pixel (12, 17).
bool Dark(const QImage &image, int scale, int moduleX, int moduleY)
{
    return qGray(image.pixel(moduleX * scale + scale / 2, moduleY * scale + scale / 2)) < 128;
}

// Whether the 7x7 finder pattern (a dark ring, a light ring, a dark 3x3
// core) with its light separator lies at the module (left, top).
bool FinderAt(const QImage &image, int scale, int left, int top)
{
    for (int y = -1; y <= 7; ++y) {
        for (int x = -1; x <= 7; ++x) {
            // Chebyshev distance from the pattern's centre module (3, 3): 0 and 1 form the dark
            // core, 2 the light ring, 3 the dark ring, and 4 the light separator at x or y of -1
            // or 7.
            const int ring = qMax(qAbs(x - 3), qAbs(y - 3));
            const bool dark = ring != 2 && ring != 4;
            if (Dark(image, scale, left + x, top + y) != dark)
                return false;
        }
    }
    return true;
}

} // namespace

class TestQrCode : public QObject
{
    Q_OBJECT
private slots:
    void drawsTheSymbolInWholeModules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scale");
        QTest::newRow("address, one pixel a module") << "http://192.168.1.5:8080/" << 1;
        QTest::newRow("address, five pixels a module") << "http://192.168.1.5:8080/" << 5;
        QTest::newRow("address with a code") << "http://10.0.0.2:65535/?code=a%20b%26c" << 3;
        QTest::newRow("Chinese") << QString::fromUtf8("比赛对阵图") << 4;
        QTest::newRow("long text") << QString(1000, QLatin1Char('x')) << 2;
    }
    void drawsTheSymbolInWholeModules()
    {
        QFETCH(QString, text);
        QFETCH(int, scale);
        const QImage image = QrCode::Image(text, scale);
        QVERIFY(!image.isNull());
        QCOMPARE(image.width(), image.height());
        QCOMPARE(image.width() % scale, 0);
        // Symbols are 21 modules wide and grow by 4 a version.
        const int modules = image.width() / scale - 2 * QrCode::QuietZone;
        QVERIFY2(modules >= 21 && modules <= 177 && (modules - 21) % 4 == 0, qPrintable(QString::number(modules)));

        // Every pixel black or white, every module one colour throughout,
        // and the quiet zone light.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                QVERIFY(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
                // Compares each pixel with the top-left pixel of its module cell, so a module that
                // is not one flat colour fails.
                QCOMPARE(pixel, image.pixel(x - x % scale, y - y % scale));
                const int moduleX = x / scale - QrCode::QuietZone;
                const int moduleY = y / scale - QrCode::QuietZone;
                if (moduleX < 0 || moduleY < 0 || moduleX >= modules || moduleY >= modules)
                    QCOMPARE(pixel, qRgb(255, 255, 255));
            }
        }

        const int first = QrCode::QuietZone;
        // Leftmost or topmost module of a finder that ends on the symbol's last module.
        const int last = QrCode::QuietZone + modules - 7;
        QVERIFY(FinderAt(image, scale, first, first));
        QVERIFY(FinderAt(image, scale, last, first));
        QVERIFY(FinderAt(image, scale, first, last));
        // The bottom-right corner of a QR symbol has no finder pattern; that is how readers tell
        // its orientation.
        QVERIFY(!FinderAt(image, scale, last, last));
    }

    void sameTextSameImage()
    {
        const QString address = QStringLiteral("http://192.168.1.5:8080/?code=k7mq2x");
        QCOMPARE(QrCode::Image(address, 3), QrCode::Image(address, 3));
        QVERIFY(QrCode::Image(address, 3) != QrCode::Image(QStringLiteral("http://192.168.1.5:8080/?code=k7mq2y"), 3));
    }

    // The largest symbol at medium correction holds 2,331 bytes.
    void tooLongATextHasNoImage_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("fits");
        QTest::newRow("the most") << 2331 << true;
        QTest::newRow("one byte more") << 2332 << false;
        QTest::newRow("far too long") << 100000 << false;
    }
    void tooLongATextHasNoImage()
    {
        QFETCH(int, bytes);
        QFETCH(bool, fits);
        const QImage image = QrCode::Image(QString(bytes, QLatin1Char('a')), 1);
        QCOMPARE(!image.isNull(), fits);
        // Text at the exact capacity needs the largest version, 177 modules across.
        if (fits)
            QCOMPARE(image.width(), 177 + 2 * QrCode::QuietZone);
    }
};

QTEST_GUILESS_MAIN(TestQrCode)
#include "tst_qrcode.moc"
