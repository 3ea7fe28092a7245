#include "manualwriter.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// Width of the text column in the document's own pixels, for A4 with the 2 cm
// margins that QTextDocument::print leaves on every side.
constexpr double TextWidth = 210.0 / 25.4 * 96 - 2 * 2 / 2.54 * 96 - 8;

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

QString ManualWriter::ShortcutTable(const QString &spec) const
{
    // The first line names the columns; each further line is a key of the
    // bracket or the window that no menu shows, "command|keys".
    QStringList lines = spec.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Lumora"));
    document.print(&writer);

    if (!QFile::exists(path) || QFile(path).size() == 0) {
        error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    return true;
}
