/*
 * Builds one immutable ShareSnapshot from a ShareContent. The page and the JSON are each rendered
 * and gzipped once. It also makes the quoted ETag, the refusal page, the live channel's hello and,
 * when earlier content is given, a delta message. The instance and version go into the JSON, the
 * hello and the delta, so every form of one snapshot names the same version.
 */
#include "net/sharesnapshot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/gzip.h"
#include "net/sharecontent.h"
#include "net/sharepage.h"
#include "net/tournamentjson.h"

namespace {

QByteArray Compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

std::shared_ptr<const ShareSnapshot> ShareSnapshot::Make(const ShareContent &content, const QByteArray &instance,
                                                         quint64 version, const ShareContent *previous)
{
    // Version 0 is the field's default rather than a shown version, and the instance is what gives
    // a version number its meaning.
    Q_ASSERT(version > 0 && !instance.isEmpty());
    auto snapshot = std::make_shared<ShareSnapshot>();
    snapshot->instance = instance;
    snapshot->version = version;
    snapshot->page = SharePage::Html(content.title, content.words);
    snapshot->pageGzip = Gzip::Compress(snapshot->page);
    const QString instanceText = QString::fromLatin1(instance);
    QJsonObject tournament = TournamentJson::Of(content);
    tournament.insert(QStringLiteral("instance"), instanceText);
    tournament.insert(QStringLiteral("version"), qint64(version));
    snapshot->json = Compact(tournament);
    snapshot->jsonGzip = Gzip::Compress(snapshot->json);
    // For instance "ab" and version 7 the tag is "ab-7" with its quotes, so any change of either
    // gives another tag.
    snapshot->etag = '"' + instance + '-' + QByteArray::number(version) + '"';
    snapshot->refusal = SharePage::Refusal(content.words);
    snapshot->hello = Compact({{QStringLiteral("type"), QStringLiteral("hello")},
                               {QStringLiteral("instance"), instanceText},
                               {QStringLiteral("version"), qint64(version)}});
    if (previous) {
        QJsonObject delta = TournamentJson::Changes(*previous, content);
        delta.insert(QStringLiteral("type"), QStringLiteral("delta"));
        delta.insert(QStringLiteral("instance"), instanceText);
        delta.insert(QStringLiteral("version"), qint64(version));
        // The delta applies only to a page that shows the version just before, so base is always
        // one below version.
        delta.insert(QStringLiteral("base"), qint64(version - 1));
        snapshot->delta = Compact(delta);
    }
    return snapshot;
}
