/*
 * Fetches /api/tournament.json from the local server on a fresh network manager, waiting in an
 * event loop up to five seconds; a body that is not a JSON object gives an empty object.
 */
#include "servedjson.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

QJsonObject ServedJson(quint16 port)
{
    QNetworkAccessManager network;
    QNetworkReply *reply =
        network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/tournament.json").arg(port))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(5000))
        return {};
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object();
}
