#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "app/controller.h"
#include "app/mainwindow.h"
#include "bracketfixture.h"
#include "cupsfixture.h"
#include "files/fileopenutility.h"
#include "files/prompt.h"
#include "filesizelimit.h"
#include "output/pagetiler.h"
#include "readonlyfolder.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"
#include "testsupport.h"

using BracketFixture::Child;
using BracketFixture::ChineseName;
using BracketFixture::RichName;
using BracketFixture::RichNamePlain;

namespace {

// Exports the chosen views as PDF through the Export command.
void ExportPdf(MainWindow &window, const QString &folder, bool brackets, bool order, bool result)
{
    BracketFixture::OnNextModal([=](QWidget *dialog) {
        Child<QLineEdit>(dialog, "edt1")->setText(folder);
        Child<QRadioButton>(dialog, "rdo3")->setChecked(true);
        Child<QCheckBox>(dialog, "chk1")->setChecked(brackets);
        Child<QCheckBox>(dialog, "chk2")->setChecked(order);
        Child<QCheckBox>(dialog, "chk3")->setChecked(result);
        BracketFixture::Press(dialog, QDialogButtonBox::Ok);
    });
    window.DoExportFile();
}

// The printable area of the file's pages: A4 with 10 mm margins, in pixels
// at 96 dots per inch.
QSizeF Printable(QPageLayout::Orientation orientation)
{
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10),
                             QPageLayout::Millimeter);
    return layout.paintRectPixels(96).size();
}

// How many sheets a drawing of that size takes at full size: one when it
// fits the printable area, otherwise a grid whose pages each lose the label's
// strip and repeat the overlap of their neighbours.
int SheetsAtFullSize(const QSizeF &drawing, const QSizeF &printable)
{
    if (drawing.width() <= printable.width() && drawing.height() <= printable.height())
        return 1;
    const double millimetre = 96 / 25.4;
    const double overlap = PageTiler::OverlapMillimetres * millimetre;
    const double label = PageTiler::LabelMillimetres * millimetre;
    auto along = [overlap](double length, double area) {
        return length <= area ? 1 : int(std::ceil((length - overlap) / (area - overlap)));
    };
    return along(drawing.width(), printable.width()) * along(drawing.height(), printable.height() - label);
}

// Rows go down from `top`, one every `rowHeight`, while they stay above the
// page's printable height less 30 pixels.
int TablePages(int rows, int top, int rowHeight)
{
    const int limit = int(Printable(QPageLayout::Portrait).height() - 30);
    const int perPage = (limit - 1 - top) / rowHeight;
    return (rows + perPage - 1) / perPage;
}

QString Poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of the file on which something is drawn above the strip of the
// place label, looked at in coarse pictures.
int PagesWithDrawing(const QString &pdf, const QString &prefix)
{
    Poppler("pdftoppm", {"-r", "24", "-gray", "-png", pdf, prefix});
    const QFileInfo prefixInfo(prefix);
    const QStringList pictures = QDir(prefixInfo.path()).entryList({prefixInfo.fileName() + "*.png"}, QDir::Files);
    int drawn = 0;
    for (const QString &picture : pictures) {
        const QImage page = QImage(QDir(prefixInfo.path()).filePath(picture)).convertToFormat(QImage::Format_Grayscale8);
        // The label's strip and the bottom margin take 18 mm of the A4 page.
        const double heightMillimetres = page.height() > page.width() ? 297 : 210;
        const int above = int(page.height() * (1 - 20.0 / heightMillimetres));
        bool found = false;
        for (int y = 0; y < above && !found; ++y) {
            const uchar *line = page.constScanLine(y);
            found = std::any_of(line, line + page.width(), [](uchar grey) { return grey < 250; });
        }
        drawn += found;
    }
    return drawn;
}

QString AllText(const QString &pdf)
{
    return Poppler("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
}

} // namespace

class TestPdfExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::IsolateProgram(); }

    void init() { TestSupport::ResetProgram(); }

    // The bracket is tiled at full size, the tables paginated as printing
    // does; every name stays text, the Chinese one in an embedded font.
    void everyViewKeepsItsNamesAsText()
    {
        QTemporaryDir dir;
        MainWindow window;
        const QStringList names = BracketFixture::NamedBracket(*window.controller, 200);
        ExportPdf(window, dir.path(), true, true, true);
        QVERIFY(Prompt::Log().isEmpty());

        const QString bracket = dir.filePath("Untitled_b.pdf");
        const QSizeF size = window.controller->BracketRect().size();
        const int sheets = std::min(SheetsAtFullSize(size, Printable(QPageLayout::Portrait)),
                                    SheetsAtFullSize(size, Printable(QPageLayout::Landscape)));
        QVERIFY(sheets > 1);
        // The tiles right of the first rounds that no line reaches are left
        // out; every sheet printed shows something of the bracket.
        const int pages = PrintedPdf::PageCount(bracket);
        QVERIFY2(pages > 1 && pages < sheets, qPrintable(QString("%1 of %2").arg(pages).arg(sheets)));
        QCOMPARE(PagesWithDrawing(bracket, dir.filePath("page")), pages);
        const QString bracketText = AllText(bracket);
        QVERIFY(bracketText.contains(QStringLiteral("row 1, column 1 of ")));
        for (QString name : names) {
            if (name == RichName)
                name = RichNamePlain;
            QVERIFY2(bracketText.contains(name), qPrintable(name));
        }
        QVERIFY(!bracketText.contains(QStringLiteral("<b>")));

        const QString order = dir.filePath("Untitled_o.pdf");
        QCOMPARE(PrintedPdf::PageCount(order),
                 TablePages(int(window.controller->matches.size()), window.orderTable->top,
                            window.orderTable->rowHeight));
        const QString result = dir.filePath("Untitled_r.pdf");
        QCOMPARE(PrintedPdf::PageCount(result),
                 TablePages(names.size(), window.resultTable->top, window.resultTable->rowHeight));
        // The tables show names as they are stored, markup included.
        for (const QString &table : {order, result}) {
            const QString text = AllText(table);
            for (const QString &name : names)
                QVERIFY2(text.contains(name), qPrintable(table + ": " + name));
        }

        for (const QString &pdf : {bracket, order, result}) {
            const QStringList fonts = Poppler("pdffonts", {pdf}).split('\n');
            const auto wqy = std::find_if(fonts.cbegin(), fonts.cend(),
                                          [](const QString &line) { return line.contains("WenQuanYi"); });
            QVERIFY2(wqy != fonts.cend(), qPrintable(pdf));
            // The "emb" column.
            QCOMPARE(wqy->split(' ', Qt::SkipEmptyParts).value(4), QStringLiteral("yes"));
        }
    }

    // A small bracket fits one page, which needs no label.
    void smallBracketTakesOnePage()
    {
        QTemporaryDir dir;
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        ExportPdf(window, dir.path(), true, false, false);

        const QString bracket = dir.filePath("Untitled_b.pdf");
        QCOMPARE(PrintedPdf::PageCount(bracket), 1);
        const QString text = AllText(bracket);
        QVERIFY(text.contains(ChineseName));
        QVERIFY(!text.contains(QStringLiteral("row 1")));
        QVERIFY(Prompt::Log().isEmpty());
    }

    // Each file carries the document's name as its title: "Untitled" until
    // it is saved, then the name of its file without the extension.
    void titleIsTheDocumentsName_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("title");

        QTest::newRow("untitled") << QString() << "Untitled";
        QTest::newRow("dated name") << "Cup 2024.05.12.lmr" << "Cup 2024.05.12";
    }

    void titleIsTheDocumentsName()
    {
        QFETCH(QString, document);
        QFETCH(QString, title);

        QTemporaryDir dir;
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 4);
        if (!document.isEmpty()) {
            const QString path = dir.filePath(document);
            QVERIFY(window.controller->SaveDocument(path));
            // Saved just now: nothing to ask about before it is opened.
            window.fileOpenUtility->modified = false;
            QVERIFY(window.fileOpenUtility->OpenFile(path));
        }
        ExportPdf(window, dir.path(), true, true, true);
        QVERIFY(Prompt::Log().isEmpty());
        for (const char *suffix : {"_b.pdf", "_o.pdf", "_r.pdf"}) {
            const QString pdf = dir.filePath(title + QLatin1String(suffix));
            const QStringList info = Poppler("pdfinfo", {pdf}).split('\n');
            const auto line = std::find_if(info.cbegin(), info.cend(),
                                           [](const QString &field) { return field.startsWith("Title:"); });
            QVERIFY2(line != info.cend(), qPrintable(pdf));
            QCOMPARE(line->section(':', 1).trimmed(), title);
        }
    }

    // A file that cannot be written is reported as a PDF failure, and an earlier file of that name stays as it was: in a
    // folder that takes no new file, and when the disk fills part-way.
    void failureKeepsTheEarlierFile_data()
    {
        QTest::addColumn<bool>("lockedFolder");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");

        QTest::newRow("locked folder, bracket")
            << true << 1 << "Untitled_b.pdf" << "Error when export brackets PDF.";
        QTest::newRow("full disk, bracket") << false << 1 << "Untitled_b.pdf" << "Error when export brackets PDF.";
        QTest::newRow("full disk, result table")
            << false << 3 << "Untitled_r.pdf" << "Error when export result table PDF.";
    }

    void failureKeepsTheEarlierFile()
    {
        QFETCH(bool, lockedFolder);
        QFETCH(int, view);
        QFETCH(QString, file);
        QFETCH(QString, message);

        QTemporaryDir dir;
        MainWindow window;
        BracketFixture::NamedBracket(*window.controller, 16);
        ExportPdf(window, dir.path(), view == 1, view == 2, view == 3);
        const QString fileName = dir.filePath(file);
        const qint64 size = QFileInfo(fileName).size();
        QVERIFY(size > 0);
        const QByteArray earlier("earlier file");
        QVERIFY(TestSupport::WriteAll(fileName, earlier));

        if (lockedFolder) {
            // A file the user may not write is not written in place either.
            QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner));
            ReadOnlyFolder locked(dir.path());
            if (!locked.Enforced())
                QSKIP("A read-only folder does not stop this process from making files in it.");
            ExportPdf(window, dir.path(), view == 1, view == 2, view == 3);
        } else {
            FileSizeLimit limit(rlim_t(size / 2));
            QVERIFY(limit.Active());
            ExportPdf(window, dir.path(), view == 1, view == 2, view == 3);
        }
        // What failed, the file and why.
        QCOMPARE(Prompt::Log().size(), 1);
        const QString prefix = "critical: " + message + "\n\n" + QDir::toNativeSeparators(fileName) + "\n";
        QVERIFY2(Prompt::Log().first().startsWith(prefix), qPrintable(Prompt::Log().first()));
        QVERIFY(Prompt::Log().first().size() > prefix.size());
        QCOMPARE(TestSupport::ReadAll(fileName), earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList(file));
    }
};

QTEST_MAIN(TestPdfExport)
#include "tst_pdfexport.moc"
