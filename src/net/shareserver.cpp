#include "net/shareserver.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>
#include <QWebSocket>

#include "net/guardedtcpserver.h"
#include "net/sharepage.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr char PagePath[] = "/";
constexpr char JsonPath[] = "/api/tournament.json";
// What a live channel may send: nothing is read from it.
constexpr qint64 MaxIncoming = 1024;

QByteArray CodeHash(const QString &code)
{
    return QCryptographicHash::hash(code.toUtf8(), QCryptographicHash::Sha256);
}

} // namespace

ShareServer::ShareServer(GuardedTcpServer *listener, const QString &accessCode, QObject *parent)
    : QAbstractHttpServer(parent), listener(listener), codeHash(accessCode.isEmpty() ? QByteArray() : CodeHash(accessCode))
{
    bind(listener);
    Q_ASSERT(listener->parent() == this);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ShareServer::AcceptLive);
}

ShareServer::~ShareServer()
{
    // The channels go before the server whose signals they reach.
    qDeleteAll(std::exchange(live, {}));
}

ShareServer *ShareServer::Of(QObject *listener)
{
    auto *server = qobject_cast<ShareServer *>(listener->parent());
    Q_ASSERT(server);
    return server;
}

void ShareServer::Show(const std::shared_ptr<const ShareSnapshot> &newSnapshot)
{
    Q_ASSERT(newSnapshot);
    snapshot = newSnapshot;
    for (QWebSocket *socket : QList<QWebSocket *>(live))
        Send(socket);
}

void ShareServer::Answer(const QHttpServerRequest &request, QTcpSocket *socket, QHttpServerResponder::StatusCode status,
                         const QByteArray &body, const QByteArray &type, const QByteArray &allow)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(status);
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    if (!allow.isEmpty())
        responder.writeHeader("Allow", allow);
    if (!type.isEmpty()) {
        responder.writeHeader("Content-Type", type);
        if (type.startsWith("text/html"))
            responder.writeHeader("Content-Security-Policy", SharePage::SecurityPolicy());
    }
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // HEAD: the headers of GET, without the body.
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : body);
}

bool ShareServer::Admitted(const QUrlQuery &query) const
{
    if (codeHash.isEmpty())
        return true;
    const QByteArray sent = CodeHash(query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
    Q_ASSERT(sent.size() == codeHash.size());
    char difference = 0;
    for (qsizetype i = 0; i < sent.size(); ++i)
        difference |= char(sent.at(i) ^ codeHash.at(i));
    return difference == 0;
}

QHttpServerResponder::StatusCode ShareServer::Verdict(const QHttpServerRequest &request, bool upgrade) const
{
    const QString path = request.url().path(QUrl::FullyEncoded);
    const bool channel = path == QLatin1String(SharePage::LivePath);
    if (!channel && path != QLatin1String(PagePath) && path != QLatin1String(JsonPath))
        return Status::NotFound;
    const QHttpServerRequest::Method method = request.method();
    if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head)
        return Status::MethodNotAllowed;
    if (!Admitted(request.query()))
        return Status::Forbidden;
    if (channel != upgrade)
        return Status::BadRequest;
    if (upgrade)
        return Status::SwitchingProtocols;
    return snapshot ? Status::Ok : Status::ServiceUnavailable;
}

bool ShareServer::IsUpgrade(const QHttpServerRequest &request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

bool ShareServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    listener->Answered(socket);
    const bool upgrade = IsUpgrade(request);
    const Status verdict = Verdict(request, upgrade);
    // An upgrade that is let through goes to the WebSocket server, which
    // answers it; one refused is answered by missingHandler, and the
    // connection then closed.
    if (upgrade)
        return verdict == Status::SwitchingProtocols;
    if (verdict != Status::Ok)
        Answer(request, socket, verdict, {}, {}, verdict == Status::MethodNotAllowed ? "GET, HEAD" : "");
    else if (request.url().path(QUrl::FullyEncoded) == QLatin1String(PagePath))
        Answer(request, socket, Status::Ok, snapshot->page, "text/html; charset=utf-8");
    else
        Answer(request, socket, Status::Ok, snapshot->json, "application/json; charset=utf-8");
    return true;
}

void ShareServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const Status verdict = Verdict(request, IsUpgrade(request));
    Q_ASSERT(verdict != Status::Ok && verdict != Status::SwitchingProtocols);
    Answer(request, socket, verdict, {}, {}, verdict == Status::MethodNotAllowed ? "GET, HEAD" : "");
}

void ShareServer::AcceptLive()
{
    while (hasPendingWebSocketConnections()) {
        QWebSocket *socket = nextPendingWebSocketConnection().release();
        if (!socket)
            continue;
        socket->setParent(this);
        listener->Upgraded(socket->peerAddress(), socket->peerPort());
        const QUrl url = socket->requestUrl();
        if (url.path(QUrl::FullyEncoded) != QLatin1String(SharePage::LivePath) || !Admitted(QUrlQuery(url))) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            socket->deleteLater();
            continue;
        }
        socket->setMaxAllowedIncomingFrameSize(MaxIncoming);
        socket->setMaxAllowedIncomingMessageSize(MaxIncoming);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { Drained(socket); });
        live.append(socket);
        emit clientCountChanged(int(live.size()));
        if (snapshot)
            Send(socket);
    }
}

void ShareServer::Send(QWebSocket *socket)
{
    if (socket->bytesToWrite() > std::max(MinBacklog, 2 * qint64(snapshot->hello.size()))) {
        behind.insert(socket);
        return;
    }
    socket->sendBinaryMessage(snapshot->hello);
}

void ShareServer::Drained(QWebSocket *socket)
{
    if (socket->bytesToWrite() == 0 && behind.remove(socket))
        Send(socket);
}

void ShareServer::Drop(QWebSocket *socket)
{
    behind.remove(socket);
    if (!live.removeOne(socket))
        return;
    socket->deleteLater();
    emit clientCountChanged(int(live.size()));
}
