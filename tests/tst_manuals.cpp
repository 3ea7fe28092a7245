#include <QtTest>

#include <QTranslator>
#include <QXmlStreamReader>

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

// A manual as the build puts it beside the program.
QString BuiltManual(const QString &name)
{
    return QFileInfo(QStringLiteral(LUMORA_EXECUTABLE)).dir().filePath(name);
}

// One row for each language's manual.
void EachManual()
{
    QTest::addColumn<QString>("manual");
    QTest::newRow("English") << "manual_eng.pdf";
    QTest::newRow("Chinese") << "manual_chs.pdf";
}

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

        const QString pdf = BuiltManual(manual);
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
        EachManual();
    }
    void everyKeyIsListed()
    {
        QFETCH(QString, manual);
        const QString pdf = BuiltManual(manual);
        const QString text = Poppler("pdftotext", {pdf, "-"});
        for (const char *key : {"Shift+Tab", "Shift+F10", "Ctrl+Tab", "F10", "F3", "Space", "Enter", "Delete", "Menu"})
            QVERIFY2(text.contains(QLatin1String(key)), key);
        QVERIFY(!text.contains("(U)"));
        QVERIFY(!text.contains("(R)"));
    }

    // A heading never stands at the foot of a page: the text or picture it
    // introduces follows it on the same page.
    void everyHeadingKeepsItsText_data()
    {
        EachManual();
    }
    void everyHeadingKeepsItsText()
    {
        QFETCH(QString, manual);
        const QString pdf = BuiltManual(manual);
        // pdftohtml gives the place and font size of every line and picture;
        // the pictures it writes out go to a temporary folder.
        QTemporaryDir pictures;
        const ToolRun layout = RunTool("pdftohtml", {"-xml", "-stdout", pdf, pictures.filePath("picture")});
        QVERIFY2(layout.succeeded, qPrintable(layout.failure));

        // A line of text, or a picture (font size 0).
        struct Piece
        {
            int top;
            int fontSize;
            QString text;
        };
        QHash<QString, int> fontSizes;
        QList<Piece> page;
        int pages = 0;
        QXmlStreamReader xml(layout.output);
        while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (xml.isStartElement() && xml.name() == QLatin1String("page")) {
                page.clear();
                ++pages;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("fontspec")) {
                fontSizes.insert(attributes.value("id").toString(), attributes.value("size").toInt());
            } else if (xml.isStartElement() && xml.name() == QLatin1String("image")) {
                page.append({attributes.value("top").toInt(), 0, QString()});
            } else if (xml.isStartElement() && xml.name() == QLatin1String("text")) {
                const int fontSize = fontSizes.value(attributes.value("font").toString());
                page.append({attributes.value("top").toInt(), fontSize,
                             xml.readElementText(QXmlStreamReader::IncludeChildElements)});
            } else if (xml.isEndElement() && xml.name() == QLatin1String("page")) {
                std::stable_sort(page.begin(), page.end(),
                                 [](const Piece &a, const Piece &b) { return a.top < b.top; });
                // Below everything, the page number, in the font of the text.
                QVERIFY(page.size() >= 2);
                const Piece number = page.takeLast();
                QCOMPARE(number.text, QString::number(pages));
                // A line in a larger font is a heading.
                QVERIFY2(page.constLast().fontSize <= number.fontSize,
                         qPrintable(QStringLiteral("page %1 ends with \"%2\"").arg(pages).arg(page.constLast().text)));
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(pages, PageCount(pdf));
    }

    void chineseManualCarriesItsFont()
    {
        const QString pdf = BuiltManual("manual_chs.pdf");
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
