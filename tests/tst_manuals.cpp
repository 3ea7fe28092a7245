#include <QtTest>

#include <QProcess>
#include <QTranslator>

#include "testsupport.h"

namespace {

// Runs a poppler tool on a file and returns what it printed.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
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
};

QTEST_MAIN(TestManuals)
#include "tst_manuals.moc"
