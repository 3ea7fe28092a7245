#include "net/sharesnapshot.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "net/gzip.h"
#include "net/sharecontent.h"
#include "net/sharepage.h"

std::shared_ptr<const ShareSnapshot> ShareSnapshot::Make(const ShareContent &content, const QByteArray &instance,
                                                         quint64 version, const ShareContent *previous)
{
    Q_UNUSED(previous);
    auto snapshot = std::make_shared<ShareSnapshot>();
    snapshot->instance = instance;
    snapshot->version = version;
    const QJsonObject words = SharePage::Words();
    snapshot->page = SharePage::Html(content.title, words);
    snapshot->pageGzip = Gzip::Compress(snapshot->page);
    QJsonObject tournament = content.tournament;
    tournament.insert(QStringLiteral("instance"), QString::fromLatin1(instance));
    tournament.insert(QStringLiteral("version"), qint64(version));
    snapshot->json = QJsonDocument(tournament).toJson(QJsonDocument::Indented);
    snapshot->jsonGzip = Gzip::Compress(snapshot->json);
    snapshot->etag = '"' + instance + '-' + QByteArray::number(version) + '"';
    snapshot->refusal = SharePage::Refusal(words);
    snapshot->hello = QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("hello")},
                                                {QStringLiteral("instance"), QString::fromLatin1(instance)},
                                                {QStringLiteral("version"), qint64(version)}})
                          .toJson(QJsonDocument::Compact);
    return snapshot;
}
