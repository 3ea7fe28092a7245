#include <QtTest>

#include <QTranslator>

#include "childprocess.h"
#include "testsupport.h"

namespace {

// Runs a poppler tool on a file and returns what it printed.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    return RunTool(tool, arguments).output;
}

int PageCount(const QString &pdf)
{
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    return pages.match(Poppler("pdfinfo", {pdf})).captured(1).toInt();
}

} // namespace

class TestManuals : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::IsolateSettings();
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QFAIL("pdfinfo (poppler-utils) is needed to read the manuals");
    }

    // Help opens the file that the active catalogue names, in the folder of
    // the program.
    void eachCatalogueNamesAManualBesideTheProgram_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("manual");
        QTest::addColumn<QString>("sample");
        QTest::newRow("English") << "lumora_en" << "manual_eng.pdf" << "Auto Arrange";
        QTest::newRow("Chinese") << "lumora_zh_CN" << "manual_chs.pdf" << QString::fromUtf8("自动编排");
    }
    void eachCatalogueNamesAManualBesideTheProgram()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, manual);
        QFETCH(QString, sample);

        QTranslator translator;
        QVERIFY(translator.load(catalogue, ":/i18n"));
        QCOMPARE(translator.translate("MainWindow", "HelpFile"), manual);

        const QString pdf = QFileInfo(QStringLiteral(LUMORA_EXECUTABLE)).dir().filePath(manual);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf));
        QVERIFY(PageCount(pdf) >= 8);

        // The text is real text in the manual's language, not pictures of it.
        const QString text = Poppler("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.contains(sample));
    }

    // The table of keys lists those of the bracket besides the menus', in
    // the toolbar's words, without the brackets of the menus' access keys.
    void everyKeyIsListed_data()
    {
        QTest::addColumn<QString>("manual");
        QTest::newRow("English") << "manual_eng.pdf";
        QTest::newRow("Chinese") << "manual_chs.pdf";
    }
    void everyKeyIsListed()
    {
        QFETCH(QString, manual);
        const QString pdf = QFileInfo(QStringLiteral(LUMORA_EXECUTABLE)).dir().filePath(manual);
        const QString text = Poppler("pdftotext", {pdf, "-"});
        for (const char *key : {"Shift+Tab", "Shift+F10", "Ctrl+Tab", "F10", "F3", "Space", "Enter", "Delete", "Menu"})
            QVERIFY2(text.contains(QLatin1String(key)), key);
        QVERIFY(!text.contains("(U)"));
        QVERIFY(!text.contains("(R)"));
    }

    void chineseManualCarriesItsFont()
    {
        const QString pdf = QFileInfo(QStringLiteral(LUMORA_EXECUTABLE)).dir().filePath("manual_chs.pdf");
        const QStringList fonts = Poppler("pdffonts", {pdf}).split('\n');
        const auto wqy = std::find_if(fonts.cbegin(), fonts.cend(),
                                      [](const QString &line) { return line.startsWith("WenQuanYi"); });
        QVERIFY(wqy != fonts.cend());
        // The "emb" column.
        QCOMPARE(wqy->split(' ', Qt::SkipEmptyParts).value(4), QStringLiteral("yes"));
    }

    // The pictures show a reader's folders, never those of the machine that
    // builds the manual: not its user's home folder (here a made-up one), not
    // the build or source folder.
    void picturesShowNeutralPaths_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh_CN";
    }
    void picturesShowNeutralPaths()
    {
        QFETCH(QString, language);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.remove("XDG_CONFIG_HOME");
        const ToolRun generator = RunTool(LUMORA_MANUALGEN, {"--texts", language}, environment);
        QVERIFY2(generator.succeeded, qPrintable(generator.failure));

        const QStringList texts = generator.output.split('\n', Qt::SkipEmptyParts);
        for (const QString &machinePath : {home.path(), QStringLiteral(LUMORA_BINARY_DIR),
                                           QDir::cleanPath(LUMORA_TEST_DATA "/../..")}) {
            for (const QString &text : texts)
                QVERIFY2(!text.contains(machinePath), qPrintable(text));
        }
        // The Export dialog's folder field, which starts in the documents
        // folder.
        QVERIFY2(texts.contains("/home/user/Documents"), qPrintable(texts.join('\n')));
    }

    // The manual shows the Score dialog in its own language, filled in with
    // the score of a sample match.
    void picturesShowTheScoreDialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "en" << "Score...";
        QTest::newRow("Chinese") << "zh_CN" << QString::fromUtf8("比分...");
    }
    void picturesShowTheScoreDialog()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        const ToolRun generator = RunTool(LUMORA_MANUALGEN, {"--texts", language});
        QVERIFY2(generator.succeeded, qPrintable(generator.failure));

        const QStringList texts = generator.output.split('\n', Qt::SkipEmptyParts);
        const qsizetype at = texts.indexOf(title);
        QVERIFY2(at >= 0, qPrintable(texts.join('\n')));
        // Below the title: each entry's name and the box with its points.
        const QStringList dialog = texts.mid(at + 1, 4);
        QVERIFY2(dialog.contains("3") && dialog.contains("2"), qPrintable(dialog.join('\n')));
    }
};

QTEST_MAIN(TestManuals)
#include "tst_manuals.moc"
