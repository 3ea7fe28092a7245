/*
 * Checks that Options starts from fixed defaults, is what theOptions points to while it lives, and
 * carries its fields through the settings store that SettingsStore opens. initTestCase calls
 * TestSupport::IsolateSettings before any store is touched, and init empties the store, so each
 * test begins with no keys. Saves are checked key by key through a fresh SettingsStore. Loads are
 * driven by writing raw values into the store before an Options is built and Load is called. As
 * the tests show, colours are read back with full alpha, and integer fields are used exactly as
 * stored.
 */
#include <QtTest>

#include "model/options.h"
#include "model/settingsstore.h"
#include "testsupport.h"


class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateSettings(); }
    // Clearing before every test means a value saved by one test cannot reach
    // emptyStoreKeepsDefaults or the raw-value tests that follow it.
    void init() { SettingsStore().clear(); }

    // The maker's and program's names fix where the settings of earlier
    // versions are found.
    void storeKeepsItsPlace()
    {
        // Only the file location is compared, not the keys or their format.
        QCOMPARE(SettingsStore().fileName(), QSettings(QStringLiteral("Vantrel"), QStringLiteral("Lumora")).fileName());
    }

    void emptyStoreKeepsDefaults()
    {
        Options options;
        // The constructor alone makes this object the one theOptions points to; no call to Load is
        // needed for that.
        QCOMPARE(theOptions, &options);
        // Load on an empty store still reports success and leaves every field at its constructor
        // default.
        QVERIFY(options.Load());
        QCOMPARE(options.iconSize, QSize(80, 80));
        QCOMPARE(options.xSpace, 80);
        QCOMPARE(options.ySpace, 60);
        QCOMPARE(options.playerFontSize, 14);
        QCOMPARE(options.playerFontColor, QColor(0x00, 0x00, 0x00));
        QCOMPARE(options.memoFontSize, 10);
        QCOMPARE(options.memoFontColor, QColor(0xa0, 0xa0, 0xa4));
        QCOMPARE(options.lineThickness, 2);
        QCOMPARE(options.lineColor, QColor(0xa0, 0xa0, 0xa4));
        QCOMPARE(options.winnerLineThickness, 3);
        QCOMPARE(options.winnerLineColor, QColor(0x3e, 0x9e, 0xff));
    }

    void globalPointerFollowsLifetime()
    {
        {
            Options options;
            QCOMPARE(theOptions, &options);
        }
        // Destruction resets theOptions to null, so code reading the global after the Options is
        // gone finds no object rather than a dangling pointer.
        QVERIFY(!theOptions);
    }

    void saveWritesEveryKeyInItsEncoding()
    {
        Options options;
        options.iconSize = QSize(120, 90);
        options.memoFontSize = -1;
        options.lineColor = QColor(1, 2, 3, 40);
        QVERIFY(options.Save());

        QSettings settings = SettingsStore();
        // Twelve keys, among them autosave_seconds, which this test never sets: Save writes every
        // key, including those still at their defaults.
        QCOMPARE(settings.allKeys().size(), 12);
        QCOMPARE(settings.value("iconsize").toSize(), QSize(120, 90));
        QCOMPARE(settings.value("autosave_seconds").toInt(), 60);
        QCOMPARE(settings.value("xspace").toInt(), 80);
        // -1 is written as is; the dialog tests show it is the value stored for the hidden-memo
        // choice.
        QCOMPARE(settings.value("memofontsize").toInt(), -1);
        // Written opaque even when the colour in memory carries alpha.
        QCOMPARE(settings.value("linecolor").toUInt(), 0xFF010203u);
        QCOMPARE(settings.value("winnerlinecolor").toUInt(), 0xFF3E9EFFu);
        QCOMPARE(settings.value("playerfontcolor").toUInt(), 0xFF000000u);
    }

    void savedValuesLoadBack()
    {
        {
            Options options;
            options.iconSize = QSize(40, 64);
            options.xSpace = 100;
            options.ySpace = 0;
            options.playerFontSize = 20;
            options.playerFontColor = QColor(10, 20, 30);
            options.memoFontSize = -1;
            options.memoFontColor = QColor(200, 100, 50);
            options.lineThickness = 5;
            options.lineColor = QColor(255, 255, 255);
            options.winnerLineThickness = 8;
            options.winnerLineColor = QColor(0, 128, 0);
            // Save runs inside the inner scope, so this Options is destroyed before the next one
            // is made and only the store carries the values across.
            options.Save();
        }
        Options options;
        options.Load();
        QCOMPARE(options.iconSize, QSize(40, 64));
        QCOMPARE(options.xSpace, 100);
        QCOMPARE(options.ySpace, 0);
        QCOMPARE(options.playerFontSize, 20);
        QCOMPARE(options.playerFontColor, QColor(10, 20, 30));
        QCOMPARE(options.memoFontSize, -1);
        QCOMPARE(options.memoFontColor, QColor(200, 100, 50));
        QCOMPARE(options.lineThickness, 5);
        QCOMPARE(options.lineColor, QColor(255, 255, 255));
        QCOMPARE(options.winnerLineThickness, 8);
        QCOMPARE(options.winnerLineColor, QColor(0, 128, 0));
    }

    void storedColourIsReadOpaque_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QColor>("expected");
        // Whatever the top byte holds, the colour comes back with alpha 255. A text value is
        // parsed as a number, and text that is not a number gives black.
        QTest::newRow("transparent") << QVariant(0x00112233u) << QColor(0x11, 0x22, 0x33);
        QTest::newRow("half alpha") << QVariant(0x80FF0000u) << QColor(0xff, 0x00, 0x00);
        QTest::newRow("as text") << QVariant(QStringLiteral("4278255360")) << QColor(0x00, 0xff, 0x00);
        QTest::newRow("signed form") << QVariant(-16776961) << QColor(0x00, 0x00, 0xff);
        QTest::newRow("not a number") << QVariant(QStringLiteral("blue")) << QColor(0x00, 0x00, 0x00);
    }

    void storedColourIsReadOpaque()
    {
        QFETCH(QVariant, stored);
        QFETCH(QColor, expected);
        // The raw value is written before any Options exists, so Load is the only path by which it
        // can reach winnerLineColor.
        SettingsStore().setValue("winnerlinecolor", stored);
        Options options;
        options.Load();
        QCOMPARE(options.winnerLineColor, expected);
        QCOMPARE(options.winnerLineColor.alpha(), 255);
    }

    void handEnteredValuesAreUsedUnchanged_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        // None of these values has to be one the dialog offers. Load copies them unchanged, and
        // text that is not a number becomes 0.
        QTest::newRow("font size not offered") << "playerfontsize" << QVariant(13) << 13;
        QTest::newRow("memo hidden by 0") << "memofontsize" << QVariant(0) << 0;
        QTest::newRow("negative gap") << "xspace" << QVariant(-7) << -7;
        QTest::newRow("huge width") << "linethickness" << QVariant(100000) << 100000;
        QTest::newRow("text for a number") << "yspace" << QVariant(QStringLiteral("wide")) << 0;
    }

    void handEnteredValuesAreUsedUnchanged()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        SettingsStore().setValue(key, stored);
        Options options;
        options.Load();
        // Mapping each key to its field lets one data row name the field it checks, with no branch
        // per key.
        const QHash<QString, int> loaded{{"playerfontsize", options.playerFontSize},
                                         {"memofontsize", options.memoFontSize},
                                         {"xspace", options.xSpace},
                                         {"yspace", options.ySpace},
                                         {"linethickness", options.lineThickness}};
        QCOMPARE(loaded.value(key), expected);
        // The other keys keep their defaults.
        QCOMPARE(options.winnerLineThickness, 3);
        QCOMPARE(options.iconSize, QSize(80, 80));
    }
};

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
