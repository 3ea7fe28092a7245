#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <cmath>
#include <functional>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "cupsfixture.h"
#include "files/prompt.h"
#include "output/pagetiler.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

namespace {

const QString DefaultQueue = QStringLiteral("Lumora_Default");
const QString OtherQueue = QStringLiteral("Lumora_Other");

void AddPlayers(Controller &controller, int count)
{
    for (int i = 1; i <= count; ++i)
        BracketFixture::AddPlayer(controller, QStringLiteral("Player %1").arg(i));
}

// An arranged bracket with every match decided for its first entry.
void DecideAll(Controller &controller)
{
    for (int level = 1;; ++level) {
        bool any = false;
        const QList<MatchNode *> matches = controller.matches;
        for (MatchNode *match : matches) {
            if (match->result.level == level) {
                controller.SetWinner(match, 0);
                any = true;
            }
        }
        if (!any)
            return;
    }
}

// The part of an image that is not (nearly) white.
QRect InkRect(const QImage &image)
{
    QRect ink;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) < 200 || qGreen(line[x]) < 200 || qBlue(line[x]) < 200)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The bracket as the scene draws it, one pixel per scene unit.
QImage BracketImage(MainWindow &window)
{
    const QRectF rect = window.controller->BracketRect();
    QImage image(rect.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    window.scene->render(&painter, QRectF(image.rect()), rect, Qt::KeepAspectRatio);
    return image;
}

// What each page shows: B for the bracket, O for an order table page, R for
// a result table page.
QString PageKinds(const QString &pdf)
{
    QString kinds;
    for (int page = 1; page <= PrintedPdf::PageCount(pdf); ++page) {
        const QString text = PrintedPdf::PageText(pdf, page);
        kinds += text.contains("Round") ? 'O' : text.contains("Rank") ? 'R' : 'B';
    }
    return kinds;
}

bool HasLandscapeSheet(const QString &pdf, int page)
{
    const QSizeF size = PrintedPdf::PageSize(pdf, page);
    return size.width() > size.height();
}

// Columns and rows of sheets a drawing takes at full size on the printable
// area of a page, in screen pixels: one sheet when it fits, otherwise a grid
// whose pages each lose the label's strip and repeat the overlap of their
// neighbours.
QSize SheetGrid(const QSizeF &drawing, const QSizeF &printable)
{
    if (drawing.width() <= printable.width() && drawing.height() <= printable.height())
        return QSize(1, 1);
    const double millimetre = 96 / 25.4;
    const double overlap = PageTiler::OverlapMillimetres * millimetre;
    const double label = PageTiler::LabelMillimetres * millimetre;
    auto along = [overlap](double length, double area) {
        return length <= area ? 1 : int(std::ceil((length - overlap) / (area - overlap)));
    };
    return QSize(along(drawing.width(), printable.width()), along(drawing.height(), printable.height() - label));
}

QSizeF PrintableArea(const QString &queue, QPageLayout::Orientation orientation)
{
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::ScreenResolution);
    printer.setPageOrientation(orientation);
    return printer.pageRect(QPrinter::DevicePixel).size();
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT
public:
    explicit TestPrint(CupsFixture &cups) : cups(cups) {}

private:
    CupsFixture &cups;
    QString cupsMissing;

    // Prints through the Print command, choosing the given views in the
    // dialog; returns the printed PDF, or an empty string when no job came.
    QString Print(MainWindow &window, bool matches, bool orders, bool results, int copies = 1,
                  bool acrossPages = false)
    {
        QFile::remove(cups.OutputFile(DefaultQueue));
        const int jobsBefore = cups.CompletedJobs().size();
        BracketFixture::ModalAnswer driver([=](QWidget *dialog) {
            BracketFixture::Child<QRadioButton>(dialog, acrossPages ? "radioButtonAcrossPages" : "radioButtonFitToPage")
                ->setChecked(true);
            dialog->findChild<QCheckBox *>("checkBoxMatch")->setChecked(matches);
            dialog->findChild<QCheckBox *>("checkBoxOrder")->setChecked(orders);
            dialog->findChild<QCheckBox *>("checkBoxResult")->setChecked(results);
            dialog->findChild<QSpinBox *>("spinBoxCopies")->setValue(copies);
            BracketFixture::Press(dialog, QDialogButtonBox::Ok);
        });
        window.DoPrint();
        if (!driver.Shown() || !cups.WaitForJobs())
            return QString();
        const int jobs = cups.CompletedJobs().size() - jobsBefore;
        if (jobs == 0)
            return QString();
        // Everything goes out as one job.
        return jobs == 1 ? cups.OutputFile(DefaultQueue) : QStringLiteral("several jobs");
    }

private slots:
    void initTestCase()
    {
        TestSupport::IsolateProgram();
        if (!cups.Start()) {
            cupsMissing = "a private CUPS scheduler cannot run here: " + cups.Error();
            return;
        }
        QVERIFY2(cups.AddQueue(OtherQueue, false), qPrintable(cups.Error()));
        QVERIFY2(cups.AddQueue(DefaultQueue, true), qPrintable(cups.Error()));
    }

    void init()
    {
        TestSupport::ResetProgram();
        // Pagination needs no print server, and neither does its absence.
        const QByteArray test = QTest::currentTestFunction();
        if (!cupsMissing.isEmpty() && !test.startsWith("tablePrint") && !test.startsWith("noPrinter"))
            QSKIP(qPrintable(cupsMissing));
    }

    // Each table prints its rows from the top of the page down and starts a
    // new page, headed again, before a row would reach the bottom margin.
    void tablePrintPaginates_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("order table") << true;
        QTest::newRow("result table") << false;
    }

    void tablePrintPaginates()
    {
        QFETCH(bool, order);
        MainWindow window;
        AddPlayers(*window.controller, 40);
        window.controller->ArrangeBrackets(false);
        DecideAll(*window.controller);

        QTemporaryDir dir;
        const QString pdf = dir.filePath("table.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QSizeF(210, 120), QPageSize::Millimeter));
        printer.setPageOrientation(QPageLayout::Portrait);
        QPainter painter;
        QVERIFY(painter.begin(&printer));
        if (order)
            window.orderTable->Print(&painter, &printer);
        else
            window.resultTable->Print(&painter, &printer);
        painter.end();

        const int pages = PrintedPdf::PageCount(pdf);
        QVERIFY(pages >= 3);
        const QString header = order ? "Round Level Player 1 Player 2" : "Rank Player";
        QStringList rows;
        for (int page = 1; page <= pages; ++page) {
            QStringList lines = PrintedPdf::PageText(pdf, page).split('\n', Qt::SkipEmptyParts);
            for (QString &line : lines)
                line = line.simplified();
            lines.removeAll(QString());
            QCOMPARE(lines.value(0), header);
            QVERIFY(lines.size() > 2);
            rows += lines.mid(1);

            // The last row stays clear of the bottom of the printable area.
            const QImage image = PrintedPdf::PageImage(pdf, page, 96);
            const QRect ink = InkRect(image);
            const QRect area = printer.pageLayout().paintRectPixels(96);
            QVERIFY2(ink.bottom() < area.bottom(), qPrintable(QString::number(page)));
        }
        if (order) {
            QCOMPARE(rows.size(), 39);
            for (int i = 0; i < rows.size(); ++i)
                QVERIFY2(rows.at(i).startsWith(QStringLiteral("#%1 ").arg(i + 1)), qPrintable(rows.at(i)));
        } else {
            QCOMPARE(rows.size(), 40);
            QVERIFY(rows.first().startsWith("#1 "));
            QSet<QString> names;
            for (const QString &row : rows)
                names.insert(row.section(' ', 1));
            QCOMPARE(names.size(), 40);
        }
    }

    void dialogOffersEveryPrinterWithTheDefaultSelected()
    {
        MainWindow window;
        AddPlayers(*window.controller, 2);
        const int jobsBefore = cups.CompletedJobs().size();
        QStringList offered;
        QString selected;
        QStringList layouts;
        BracketFixture::ModalAnswer driver([&](QWidget *dialog) {
            auto *printers = dialog->findChild<QComboBox *>("comboBoxPrinter");
            for (int i = 0; i < printers->count(); ++i)
                offered << printers->itemText(i);
            selected = printers->currentText();
            auto *fit = BracketFixture::Child<QRadioButton>(dialog, "radioButtonFitToPage");
            auto *across = BracketFixture::Child<QRadioButton>(dialog, "radioButtonAcrossPages");
            auto *bracket = dialog->findChild<QCheckBox *>("checkBoxMatch");
            layouts << QStringLiteral("fit %1, across %2").arg(fit->isChecked()).arg(across->isChecked());
            for (bool ticked : {false, true}) {
                bracket->setChecked(ticked);
                layouts << QStringLiteral("bracket %1: %2 %3")
                               .arg(ticked)
                               .arg(fit->isEnabled())
                               .arg(across->isEnabled());
            }
            BracketFixture::Press(dialog, QDialogButtonBox::Cancel);
        });
        window.DoPrint();

        QVERIFY(driver.Shown());
        offered.sort();
        QCOMPARE(offered, QStringList({DefaultQueue, OtherQueue}));
        QCOMPARE(selected, DefaultQueue);
        // The bracket fits one page unless asked otherwise; the choice is
        // offered only while the bracket is to be printed.
        QCOMPARE(layouts, QStringList({"fit 1, across 0", "bracket 0: 0 0", "bracket 1: 1 1"}));
        QVERIFY(cups.WaitForJobs());
        QCOMPARE(cups.CompletedJobs().size(), jobsBefore);
        QVERIFY(Prompt::Log().isEmpty());
    }

    // The next Print offers the bracket as the last one was printed; a
    // cancelled Print leaves the choice as it was.
    void dialogRemembersHowTheBracketTakesThePaper()
    {
        MainWindow window;
        AddPlayers(*window.controller, 2);
        const auto offered = [&window](const char *choose, QDialogButtonBox::StandardButton answer) {
            QString across;
            BracketFixture::ModalAnswer driver([&](QWidget *dialog) {
                across = BracketFixture::Child<QRadioButton>(dialog, "radioButtonAcrossPages")->isChecked()
                             ? QStringLiteral("across")
                             : QStringLiteral("fit");
                BracketFixture::Child<QRadioButton>(dialog, choose)->setChecked(true);
                // Nothing to print: only the choices count here.
                for (const char *view : {"checkBoxMatch", "checkBoxOrder", "checkBoxResult"})
                    dialog->findChild<QCheckBox *>(view)->setChecked(false);
                BracketFixture::Press(dialog, answer);
            });
            window.DoPrint();
            return across;
        };
        QCOMPARE(offered("radioButtonAcrossPages", QDialogButtonBox::Ok), QStringLiteral("fit"));
        QCOMPARE(offered("radioButtonFitToPage", QDialogButtonBox::Cancel), QStringLiteral("across"));
        QCOMPARE(offered("radioButtonFitToPage", QDialogButtonBox::Ok), QStringLiteral("across"));
        QCOMPARE(offered("radioButtonFitToPage", QDialogButtonBox::Ok), QStringLiteral("fit"));
        QVERIFY(Prompt::Log().isEmpty());
    }

    void printsTheChosenViewsAsOneJob_data()
    {
        QTest::addColumn<bool>("matches");
        QTest::addColumn<bool>("orders");
        QTest::addColumn<bool>("results");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("pages");

        QTest::newRow("all three, two copies") << true << true << true << 2 << "BORBOR";
        QTest::newRow("only the result table") << false << false << true << 1 << "R";
        QTest::newRow("bracket and result, three copies") << true << false << true << 3 << "BRBRBR";
    }

    // A two-player bracket is wider than tall: its page is landscape, the
    // tables' pages of the same job portrait.
    void printsTheChosenViewsAsOneJob()
    {
        QFETCH(bool, matches);
        QFETCH(bool, orders);
        QFETCH(bool, results);
        QFETCH(int, copies);
        QFETCH(QString, pages);

        MainWindow window;
        AddPlayers(*window.controller, 2);
        window.controller->ArrangeBrackets(false);
        DecideAll(*window.controller);
        const QRectF bracket = window.controller->BracketRect();
        QVERIFY(bracket.width() > bracket.height());

        const QString pdf = Print(window, matches, orders, results, copies);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf + cups.Error()));
        QCOMPARE(PageKinds(pdf), pages);
        for (int page = 1; page <= pages.size(); ++page)
            QCOMPARE(PrintedPdf::ReadsLandscape(pdf, page), pages.at(page - 1) == 'B');
        QVERIFY(Prompt::Log().isEmpty());
    }

    void nothingChosenPrintsNothing()
    {
        MainWindow window;
        AddPlayers(*window.controller, 2);
        QCOMPARE(Print(window, false, false, false), QString());
        QVERIFY(!QFileInfo::exists(cups.OutputFile(DefaultQueue)));
        QVERIFY(Prompt::Log().isEmpty());
    }

    // Each page of a long table starts with the header, and the numbering
    // runs on from page to page.
    void longTablesContinueOnPortraitPages()
    {
        MainWindow window;
        AddPlayers(*window.controller, 60);
        window.controller->ArrangeBrackets(false);
        DecideAll(*window.controller);

        const QString pdf = Print(window, false, true, true);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf + cups.Error()));
        const QString kinds = PageKinds(pdf);
        QVERIFY2(QRegularExpression("^O{2,}R{2,}$").match(kinds).hasMatch(), qPrintable(kinds));

        QString orderText;
        QString resultText;
        for (int page = 1; page <= kinds.size(); ++page) {
            QVERIFY(!PrintedPdf::ReadsLandscape(pdf, page));
            const QString text = PrintedPdf::PageText(pdf, page);
            const QString header = text.trimmed().section('\n', 0, 0).simplified();
            if (kinds.at(page - 1) == 'O') {
                QCOMPARE(header, QStringLiteral("Round Level Player 1 Player 2"));
                orderText += text;
            } else {
                QCOMPARE(header, QStringLiteral("Rank Player"));
                resultText += text;
            }
        }
        for (int number = 1; number <= 59; ++number)
            QVERIFY2(orderText.contains(QStringLiteral("#%1 ").arg(number)), qPrintable(QString::number(number)));
        for (int i = 1; i <= 60; ++i)
            QVERIFY2(resultText.contains(QStringLiteral("Player %1\n").arg(i)), qPrintable(QString::number(i)));
    }

    // Printed at screen resolution, a bracket that fits keeps its size on the
    // page; a larger one shrinks to the printable area, proportions kept.
    void bracketFitsItsPage_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("scaled");

        QTest::newRow("two players: natural size, landscape") << 2 << true << false;
        QTest::newRow("sixty-four players: scaled down, portrait") << 64 << false << true;
    }

    void bracketFitsItsPage()
    {
        QFETCH(int, players);
        QFETCH(bool, landscape);
        QFETCH(bool, scaled);

        MainWindow window;
        AddPlayers(*window.controller, players);
        window.controller->ArrangeBrackets(false);
        DecideAll(*window.controller);
        const QRect drawn = InkRect(BracketImage(window));

        const QString pdf = Print(window, true, false, false);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf + cups.Error()));
        QCOMPARE(PrintedPdf::PageCount(pdf), 1);
        QCOMPARE(PrintedPdf::ReadsLandscape(pdf, 1), landscape);

        // Measured on the document as the program handed it to the printer:
        // the queue's filters may turn the page to fit the paper.
        const QString submitted = cups.SubmittedDocument();
        QCOMPARE(HasLandscapeSheet(submitted, 1), landscape);

        // The printable area of the chosen printer, in screen pixels, as the
        // program sees it for a page of that orientation.
        QPrinter printer(QPrinterInfo::printerInfo(DefaultQueue), QPrinter::ScreenResolution);
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
        const QRectF bracket = window.controller->BracketRect();
        const double factor = scaled ? std::min(area.width() / bracket.width(), area.height() / bracket.height())
                                     : 1.0;
        QCOMPARE(factor < 1.0, scaled);
        const QRect expected(area.topLeft() + (drawn.topLeft() * factor), drawn.size() * factor);

        const QImage page = PrintedPdf::PageImage(submitted, 1, 96);
        const QRect printed = InkRect(page);
        const QString rects = QStringLiteral("expected %1,%2 %3x%4, printed %5,%6 %7x%8")
                                  .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())
                                  .arg(printed.x()).arg(printed.y()).arg(printed.width()).arg(printed.height());
        const int tolerance = 2 + int(0.01 * std::max(expected.width(), expected.height()));
        QVERIFY2(qAbs(printed.left() - expected.left()) <= tolerance, qPrintable(rects));
        QVERIFY2(qAbs(printed.top() - expected.top()) <= tolerance, qPrintable(rects));
        QVERIFY2(qAbs(printed.right() - expected.right()) <= tolerance, qPrintable(rects));
        QVERIFY2(qAbs(printed.bottom() - expected.bottom()) <= tolerance, qPrintable(rects));
    }

    // Across pages, a big bracket comes out at full size on as many sheets
    // as it needs, each labelled with its place in reading order, in the
    // orientation that needs fewer sheets; fit to page keeps it on one.
    void bigBracketAcrossPages_data()
    {
        QTest::addColumn<bool>("acrossPages");
        QTest::newRow("fit to page") << false;
        QTest::newRow("across pages") << true;
    }

    void bigBracketAcrossPages()
    {
        QFETCH(bool, acrossPages);
        MainWindow window;
        AddPlayers(*window.controller, 200);
        window.controller->ArrangeBrackets(false);
        DecideAll(*window.controller);

        const QString pdf = Print(window, true, false, false, 1, acrossPages);
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(pdf + cups.Error()));
        const int sheets = PrintedPdf::PageCount(pdf);
        if (!acrossPages) {
            QCOMPARE(sheets, 1);
            return;
        }

        const QSizeF bracket = window.controller->BracketRect().size();
        QVERIFY(bracket.height() > bracket.width());
        const QSize portrait = SheetGrid(bracket, PrintableArea(DefaultQueue, QPageLayout::Portrait));
        const QSize landscape = SheetGrid(bracket, PrintableArea(DefaultQueue, QPageLayout::Landscape));
        // A bracket taller than wide stays upright when both need as many.
        const bool turned = landscape.width() * landscape.height() < portrait.width() * portrait.height();
        const QSize grid = turned ? landscape : portrait;
        // Sheets on which nothing of the bracket falls are left out; the
        // others come in reading order and still say where they lie.
        QVERIFY2(sheets > 1 && sheets < grid.width() * grid.height(),
                 qPrintable(QString("%1 of %2").arg(sheets).arg(grid.width() * grid.height())));
        const QRegularExpression place(QStringLiteral("row (\\d+), column (\\d+) of %1 \u00d7 %2")
                                           .arg(grid.height())
                                           .arg(grid.width()));
        int previous = -1;
        for (int page = 1; page <= sheets; ++page) {
            const QRegularExpressionMatch label = place.match(PrintedPdf::PageText(pdf, page));
            QVERIFY2(label.hasMatch(), qPrintable(QString::number(page)));
            const int row = label.captured(1).toInt(), column = label.captured(2).toInt();
            QVERIFY(row >= 1 && row <= grid.height() && column >= 1 && column <= grid.width());
            const int index = (row - 1) * grid.width() + column - 1;
            QVERIFY2(index > previous, qPrintable(label.captured(0)));
            previous = index;
        }
        QCOMPARE(PrintedPdf::ReadsLandscape(pdf, 1), turned);
        QVERIFY(Prompt::Log().isEmpty());
    }

    // Without a print server there is no printer: the message comes, the
    // dialog never opens.
    void noPrinterShowsTheMessageOnly()
    {
        cups.Stop();
        MainWindow window;
        BracketFixture::ModalAnswer driver([](QWidget *dialog) { dialog->close(); });
        window.DoPrint();
        QCoreApplication::processEvents();

        QVERIFY(!driver.Shown());
        QCOMPARE(Prompt::Log(),
                 QStringList("critical: Could not print document. Please check whether the printer is accessible."));
    }
};

// The private print server must be known before the application and its
// print support first ask for printers.
int main(int argc, char **argv)
{
    CupsFixture cups;
    QApplication app(argc, argv);
    TestPrint test(cups);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print.moc"
