#include "net/sharesnapshot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/sharecontent.h"
#include "net/sharepage.h"

std::shared_ptr<const ShareSnapshot> ShareSnapshot::Make(const ShareContent &content, quint64 version)
{
    auto snapshot = std::make_shared<ShareSnapshot>();
    snapshot->version = version;
    snapshot->page = SharePage::Html(content, version);
    QJsonObject tournament = content.tournament;
    tournament.insert(QStringLiteral("version"), qint64(version));
    snapshot->json = QJsonDocument(tournament).toJson(QJsonDocument::Indented);
    snapshot->live = SharePage::LiveMessage(content, version);
    return snapshot;
}
