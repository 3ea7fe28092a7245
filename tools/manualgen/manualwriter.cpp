#include "manualwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// Width of the text column in the document's own pixels, for A4 with the 2 cm
// margins that QTextDocument::print leaves on every side.
constexpr double TextWidth = 210.0 / 25.4 * 96 - 2 * 2 / 2.54 * 96 - 8;

// The page on which a line of a laid-out block stands.
int PageOf(const QTextBlock &block, const QTextLine &line, const QAbstractTextDocumentLayout &layout,
           double pageHeight)
{
    return int(std::floor((layout.blockBoundingRect(block).top() + line.y()) / pageHeight));
}

// The first heading (of a run of headings) after which a page ends, as
// QTextDocument::print will fill the pages; null when every heading shares its
// page with the text that follows it. print() lays out a copy of a document
// on the printer itself, in pages of the printer's size, with margins of 2 cm
// in screen pixels; the copy here is laid out the same way.
QTextBlock HeadingEndingAPage(const QTextDocument &document, QPagedPaintDevice &printer)
{
    std::unique_ptr<QTextDocument> pages(document.clone());
    QAbstractTextDocumentLayout &layout = *pages->documentLayout();
    layout.setPaintDevice(&printer);
    const QScreen *screen = QGuiApplication::primaryScreen();
    QTextFrameFormat frame = pages->rootFrame()->frameFormat();
    frame.setLeftMargin(int(2 / 2.54 * qRound(screen->logicalDotsPerInchX())));
    frame.setRightMargin(frame.leftMargin());
    frame.setTopMargin(int(2 / 2.54 * qRound(screen->logicalDotsPerInchY())));
    frame.setBottomMargin(frame.topMargin());
    pages->rootFrame()->setFrameFormat(frame);
    pages->setPageSize(QSizeF(printer.width(), printer.height()));
    const double pageHeight = pages->pageSize().height();
    // The layout is otherwise made lazily, block by block, as it is asked for.
    layout.pageCount();

    QTextBlock runStart;
    for (QTextBlock block = pages->begin(); block.isValid() && block.next().isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0) {
            runStart = QTextBlock();
            continue;
        }
        if (!runStart.isValid())
            runStart = block;
        const QTextBlock next = block.next();
        if (next.blockFormat().headingLevel() > 0 || block.layout()->lineCount() == 0
            || next.layout()->lineCount() == 0)
            continue;
        const QTextLine last = block.layout()->lineAt(block.layout()->lineCount() - 1);
        if (PageOf(next, next.layout()->lineAt(0), layout, pageHeight) > PageOf(block, last, layout, pageHeight)
            // A run that already starts a page and still cannot keep its
            // text (a picture taller than a page) stays as it is.
            && !(runStart.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            return document.findBlockByNumber(runStart.blockNumber());
    }
    return QTextBlock();
}

// Starts a new page before each heading that would otherwise end one, apart
// from the text it introduces. Each break moves what follows, so the pages
// are laid out anew after each; each heading gets at most one break, so this
// ends.
void KeepHeadingsWithTheirText(QTextDocument &document, QPagedPaintDevice &printer)
{
    for (QTextBlock heading = HeadingEndingAPage(document, printer); heading.isValid();
         heading = HeadingEndingAPage(document, printer)) {
        Q_ASSERT(!(heading.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
        QTextBlockFormat format;
        format.setPageBreakPolicy(heading.blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(heading).mergeBlockFormat(format);
    }
}

} // namespace

ManualWriter::ManualWriter(const QString &html, const QString &styleSheet, const QString &fontFamily)
    : html(html), styleSheet(styleSheet), fontFamily(fontFamily)
{
}

void ManualWriter::AddPicture(const QString &name, const QImage &image)
{
    pictures.insert(name, image);
}

void ManualWriter::SetShortcuts(const QList<QPair<QString, QString>> &list)
{
    shortcuts = list;
}

QString ManualWriter::ShortcutTable(const QString &keyLines) const
{
    // The first line names the columns; each further line is a key of the
    // bracket or the window that no menu shows, "command|keys".
    QStringList lines = keyLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList heads = lines.value(0).split(QLatin1Char('|'));
    QList<QPair<QString, QString>> rows = shortcuts;
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char('|'));
        rows.append({cells.value(0).trimmed(), cells.value(1).trimmed()});
    }
    // One font for both columns keeps the rows of equal height, so a page
    // break never splits a row; the heading repeats on the next page.
    QString table = QStringLiteral("<table cellspacing=\"0\" border=\"1\" style=\"border-color: #b0c4de\">"
                                   "<thead><tr><th>%1</th><th>%2</th></tr></thead>")
                        .arg(heads.value(0).toHtmlEscaped(), heads.value(1).toHtmlEscaped());
    for (const auto &shortcut : std::as_const(rows)) {
        table += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                     .arg(shortcut.first.toHtmlEscaped(), shortcut.second.toHtmlEscaped());
    }
    return table + QStringLiteral("</table>");
}

bool ManualWriter::Write(const QString &path, QString &error)
{
    QTextDocument document;
    QFont font(fontFamily);
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(styleSheet);
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        document.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    static const QRegularExpression placeholder(QStringLiteral("<!--shortcuts:([^>]*)-->"));
    QString text = html;
    const QRegularExpressionMatch match = placeholder.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), ShortcutTable(match.captured(1)));
    document.setHtml(text);

    // Give every picture its printed size: its size on screen, shrunk, and
    // no wider than the text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const auto picture = pictures.constFind(format.name());
            if (picture == pictures.cend() || picture->isNull()) {
                error = QStringLiteral("the manual shows the picture %1, which was not taken").arg(format.name());
                return false;
            }
            const QSizeF onScreen = QSizeF(picture->size()) / picture->devicePixelRatio();
            const double width = qMin(onScreen.width() * PictureScale, TextWidth);
            format.setWidth(width);
            format.setHeight(onScreen.height() * width / onScreen.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }

    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The 2 mm that QTextDocument::print gives a printer without margins,
    // set here so that the pages measured before printing are the printed
    // ones.
    writer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Lumora"));
    KeepHeadingsWithTheirText(document, writer);
    document.print(&writer);

    if (!QFile::exists(path) || QFile(path).size() == 0) {
        error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    return true;
}
