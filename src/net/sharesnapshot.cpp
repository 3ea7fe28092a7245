#include "net/sharesnapshot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/sharecontent.h"
#include "net/safesvg.h"
#include "net/sharepage.h"

std::shared_ptr<const ShareSnapshot> ShareSnapshot::Make(const ShareContent &content, quint64 version)
{
    auto snapshot = std::make_shared<ShareSnapshot>();
    snapshot->version = version;
    // The drawing as an element of the page, at its own size, which the
    // reader may zoom.
    const QString bracket = QStringLiteral("<div class=\"drawing\" style=\"width:%1px\">").arg(content.drawingWidth)
                            + SafeSvg::Inline(content.drawing) + QStringLiteral("</div>");
    snapshot->page = SharePage::Html(content, bracket, version);
    QJsonObject tournament = content.tournament;
    tournament.insert(QStringLiteral("version"), qint64(version));
    snapshot->json = QJsonDocument(tournament).toJson(QJsonDocument::Indented);
    snapshot->live = SharePage::LiveMessage(content, bracket, version);
    return snapshot;
}
