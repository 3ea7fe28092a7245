#include "net/sharecontent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRectF>

#include "app/controller.h"
#include "net/plainname.h"
#include "net/tournamentjson.h"
#include "output/documentoutput.h"
#include "output/svgexport.h"
#include "output/textexport.h"

namespace {

// Every cell is plain text, escaped: a name shows as its label's text.
QString HtmlTable(const QList<QStringList> &rows)
{
    Q_ASSERT(!rows.isEmpty());
    QString html = QStringLiteral("<table><thead><tr>");
    for (const QString &cell : rows.constFirst())
        html += QStringLiteral("<th>") + cell.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr></thead><tbody>");
    for (qsizetype r = 1; r < rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : rows.at(r))
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</tbody></table>");
}

} // namespace

ShareContent ShareContent::Of(const DocumentOutput &output)
{
    ShareContent content;
    content.title = output.fileName.isEmpty() ? QString() : QFileInfo(output.fileName).completeBaseName();
    QBuffer buffer(&content.drawing);
    buffer.open(QIODevice::WriteOnly);
    if (!SvgExport::Write(output, DocumentView::Brackets, &buffer, content.title))
        content.drawing.clear();
    content.drawingWidth = qCeil(output.controller.BracketRect().width());
    content.orders = HtmlTable(TextExport::OrderCells(output.controller, PlainName::Of));
    content.results = HtmlTable(TextExport::ResultCells(output.controller, PlainName::Of));
    content.tournament = TournamentJson::Of(output.controller, content.title);
    content.words = {QCoreApplication::translate("MainWindow", "Brackets"),
                     QCoreApplication::translate("MainWindow", "Orders"),
                     QCoreApplication::translate("MainWindow", "Results"),
                     QCoreApplication::translate("SharePage", "Connection lost: trying again...")};
    return content;
}
