/*
 * Serves one document snapshot, held in memory, over HTTP: the page at "/", its JSON, and
 * WebSocket live channels that push each new version. handleRequest runs each request through
 * Verdict, which checks in turn the Host, the path, the method, the Origin of a handshake, the
 * access code and whether a snapshot exists. Reply then writes the HTTP answer by hand and hands
 * it to the GuardedConnection, unless a handshake is let through for Qt's WebSocket server to
 * finish. Accepted channels are kept in `live` with the version each was last sent. Show swaps
 * `snapshot` and offers it to every channel, and Drained and Drop keep that map current as sockets
 * empty their buffers or go away.
 */
#include "net/shareserver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <algorithm>
#include <optional>

#include "net/guardedconnection.h"
#include "net/guardedtcpserver.h"
#include "net/sharepage.h"

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

constexpr char JsonPath[] = "/api/tournament.json";
// What a live channel may send: nothing is read from it.
constexpr qint64 MaxIncoming = 1024;

enum class Resource
{
    None,
    Page,
    Json,
    Live,
};

Resource ResourceOf(const QHttpServerRequest &request)
{
    // The path is compared in its encoded form and without the query, so "/?code=x" is the page
    // but "/%61pi/tournament.json" matches nothing.
    const QString path = request.url().path(QUrl::FullyEncoded);
    if (path == QLatin1String("/"))
        return Resource::Page;
    if (path == QLatin1String(JsonPath))
        return Resource::Json;
    if (path == QLatin1String(SharePage::LivePath))
        return Resource::Live;
    return Resource::None;
}

// The values of every header of that name.
QList<QByteArray> ValuesOf(const QHttpServerRequest &request, const QByteArray &name)
{
    QList<QByteArray> values;
    // Header names match in any case, and repeated headers are all collected: two Host headers
    // give two values, which Verdict refuses.
    for (const auto &[key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

// The comma-separated items of a header, each without its parameters
// (`gzip;q=0` is `gzip`), in lower case, with the parameters apart.
struct Item
{
    QByteArray name;
    QByteArray parameters;
};

QList<Item> ItemsOf(const QByteArray &value)
{
    QList<Item> items;
    // Example: "gzip;q=0, BR" gives {gzip, "q=0"} and {br, ""}; an empty value gives one item with
    // an empty name.
    for (const QByteArray &part : value.split(',')) {
        const qsizetype semicolon = part.indexOf(';');
        if (semicolon < 0)
            items.append({part.trimmed().toLower(), {}});
        else
            items.append({part.left(semicolon).trimmed().toLower(), part.mid(semicolon + 1).trimmed().toLower()});
    }
    return items;
}

// Whether an item is refused outright (`;q=0`).
bool Refused(const Item &item)
{
    const qsizetype at = item.parameters.indexOf("q=");
    // A q that does not parse as a number reads as 0 and so also counts as refused; "q=0.5" does
    // not.
    return at >= 0 && item.parameters.mid(at + 2).toDouble() <= 0;
}

bool AcceptsGzip(const QByteArray &acceptEncoding)
{
    bool any = false;
    // The first gzip or x-gzip item settles it at once. "*" counts only when gzip is never named,
    // and a later "*" overrides an earlier one: "br, *;q=0" is false, and "*, gzip;q=0" is false
    // too.
    for (const Item &item : ItemsOf(acceptEncoding)) {
        if (item.name == "gzip" || item.name == "x-gzip")
            return !Refused(item);
        if (item.name == "*")
            any = !Refused(item);
    }
    return any;
}

// Whether `If-None-Match` names the entity tag (weakly, as RFC 9110 has it).
bool NamesTag(const QByteArray &ifNoneMatch, const QByteArray &etag)
{
    for (QByteArray tag : ifNoneMatch.split(',')) {
        tag = tag.trimmed();
        if (tag.startsWith("W/"))
            tag.remove(0, 2);
        // After "W/" is dropped, tags compare byte for byte, quotes included, so a tag must be
        // sent in exactly the form of the snapshot's etag.
        if (tag == "*" || tag == etag)
            return true;
    }
    return false;
}

// The options of every Connection header.
QList<Item> ConnectionOf(const QHttpServerRequest &request)
{
    return ItemsOf(ValuesOf(request, "connection").join(','));
}

// A WebSocket handshake as Qt's parser takes it: a Connection header that
// mentions an upgrade, to a WebSocket. Any other request is answered by the
// server, whatever it says.
bool IsUpgrade(const QHttpServerRequest &request)
{
    // A substring test, so "keep-alive, Upgrade" counts; the Upgrade header itself must be exactly
    // "websocket", in any case.
    const bool mentioned = ValuesOf(request, "connection").join(',').toLower().contains("upgrade");
    return mentioned && request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

bool ClosesAfter(const QHttpServerRequest &request, bool http10)
{
    bool close = false;
    bool keepAlive = false;
    for (const Item &item : ConnectionOf(request)) {
        close = close || item.name == "close";
        keepAlive = keepAlive || item.name == "keep-alive";
    }
    // "close" wins even next to "keep-alive"; HTTP/1.1 stays open by default, and HTTP/1.0 stays
    // open only when asked.
    return close || (http10 && !keepAlive);
}

// The code the query carries, decoded as a browser's form encodes it (a
// space as '+').
QString CodeOf(const QUrl &url)
{
    // Only the first "code=" item counts: "?code=Ab+c%2B&code=x" yields "Ab c+". With no code the
    // result is empty, and that is hashed and compared like any other code.
    for (const QByteArray &item : url.query(QUrl::FullyEncoded).toLatin1().split('&')) {
        if (item.startsWith("code=")) {
            QByteArray value = item.mid(5);
            return QUrl::fromPercentEncoding(value.replace('+', ' '));
        }
    }
    return {};
}

// Phones start what is typed with a capital letter: the code matches in
// any case.
QByteArray CodeHash(const QString &code)
{
    // Case folding comes before hashing, so "Abc" and "aBC" give the same 32-byte SHA-256, the
    // size that Admitted asserts both sides have.
    return QCryptographicHash::hash(code.toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
}

QByteArray ReasonOf(Status status)
{
    switch (status) {
    case Status::Ok:
        return "OK";
    case Status::NoContent:
        return "No Content";
    case Status::NotModified:
        return "Not Modified";
    case Status::BadRequest:
        return "Bad Request";
    case Status::Forbidden:
        return "Forbidden";
    case Status::NotFound:
        return "Not Found";
    case Status::MethodNotAllowed:
        return "Method Not Allowed";
    case Status::MisdirectedRequest:
        return "Misdirected Request";
    case Status::ServiceUnavailable:
        return "Service Unavailable";
    default:
        Q_ASSERT_X(false, "ReasonOf", "a status the server never gives");
        return "Error";
    }
}

// Qt's WebSocket server names itself in its handshakes as the program's
// name and version, taken when the server is made: the version is the
// program's own.
void NameTheVersion()
{
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral(LUMORA_VERSION));
}

} // namespace

// Runs when the application object is built, which is before any server exists, so the version is
// set by the time a server takes it.
Q_COREAPP_STARTUP_FUNCTION(NameTheVersion)

ShareServer::ShareServer(GuardedTcpServer *listener, const QString &accessCode, QObject *parent)
    : QAbstractHttpServer(parent), listener(listener),
      everywhere(listener->serverAddress() == QHostAddress::Any || listener->serverAddress() == QHostAddress::AnyIPv4
                 || listener->serverAddress() == QHostAddress::AnyIPv6),
      codeHash(accessCode.isEmpty() ? QByteArray() : CodeHash(accessCode))
{
    bind(listener);
    // Of depends on this: bind must have made the server the listener's parent.
    Q_ASSERT(listener->parent() == this);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &ShareServer::AcceptLive);
}

ShareServer::~ShareServer()
{
    // The channels go before the server whose signals they reach.
    const QList<QWebSocket *> channels = live.keys();
    live.clear();
    // The map is emptied first, so any Drop reached while a socket is being deleted finds nothing
    // to remove and deletes nothing twice.
    qDeleteAll(channels);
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
    // A backlogged channel is offered too; Offer only starts or keeps its stall timer, and Drained
    // later sends it the newest version.
    for (QWebSocket *socket : live.keys())
        Offer(socket);
}

bool ShareServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    GuardedConnection &connection = *GuardedConnection::Of(socket);
    const bool upgrade = IsUpgrade(request);
    const Status verdict = Verdict(request, *socket, upgrade);
    if (verdict == Status::SwitchingProtocols) {
        // Qt's WebSocket server answers the handshake.
        connection.Upgraded();
        return true;
    }
    // Qt closes the connection of a refused handshake.
    Reply(request, connection, verdict, upgrade || ClosesAfter(request, connection.Http10()));
    return !upgrade;
}

void ShareServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Only a refused handshake comes here, answered already.
}

ShareServer::Status ShareServer::Verdict(const QHttpServerRequest &request, const QTcpSocket &socket,
                                         bool upgrade) const
{
    const QList<QByteArray> hosts = ValuesOf(request, "host");
    // No Host header, or more than one, is 400.
    if (hosts.size() != 1)
        return Status::BadRequest;
    if (!HostIsOurs(hosts.first(), socket))
        return Status::MisdirectedRequest;
    const Resource resource = ResourceOf(request);
    if (resource == Resource::None)
        return Status::NotFound;
    const Method method = request.method();
    // A preflight on the JSON is answered before the access code and the snapshot are checked, so
    // it gets 204 even without the code.
    if (resource == Resource::Json && method == Method::Options && !upgrade)
        return Status::NoContent;
    if (method != Method::Get && method != Method::Head)
        return Status::MethodNotAllowed;
    // A handshake to "/" and a plain GET of the live path are both 400.
    if ((resource == Resource::Live) != upgrade)
        return Status::BadRequest;
    // Another site's page may not watch through a visitor's browser.
    const QByteArray origin = request.value("origin");
    if (upgrade && !origin.isEmpty() && origin.compare("http://" + hosts.first(), Qt::CaseInsensitive) != 0)
        return Status::Forbidden;
    if (!Admitted(request.url()))
        return Status::Forbidden;
    // Before the first Show there is nothing to serve, so an admitted request gets 503.
    if (!snapshot)
        return Status::ServiceUnavailable;
    return upgrade ? Status::SwitchingProtocols : Status::Ok;
}

bool ShareServer::HostIsOurs(const QByteArray &host, const QTcpSocket &socket) const
{
    QByteArray name = host;
    // What follows the name's colon, if there is one.
    std::optional<QByteArray> port;
    // Example: "[::1]:8080" gives name "::1" and port "8080"; "[::1]x" is refused; "host:" gives
    // an empty port, which fails to parse and is refused.
    if (host.startsWith('[')) {
        const qsizetype end = host.indexOf(']');
        if (end < 0)
            return false;
        name = host.mid(1, end - 1);
        const QByteArray rest = host.mid(end + 1);
        if (!rest.isEmpty() && !rest.startsWith(':'))
            return false;
        if (!rest.isEmpty())
            port = rest.mid(1);
    } else if (const qsizetype colon = host.indexOf(':'); colon >= 0) {
        name = host.left(colon);
        port = host.mid(colon + 1);
    }
    if (port) {
        bool number = false;
        if (port->toUShort(&number) != listener->serverPort() || !number)
            return false;
    }
    if (name.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    // Any other name that is not a literal address becomes a null address, so only "localhost"
    // passes as a name.
    const QHostAddress address(QString::fromLatin1(name));
    if (address.isNull())
        return false;
    if (address.isLoopback())
        return true;
    if (!everywhere)
        return false;
    // The connection's own local address is tried before enumerating every interface.
    if (address.isEqual(socket.localAddress()))
        return true;
    const QList<QHostAddress> ours = QNetworkInterface::allAddresses();
    return std::any_of(ours.begin(), ours.end(), [&address](const QHostAddress &our) { return our.isEqual(address); });
}

bool ShareServer::Admitted(const QUrl &url) const
{
    if (codeHash.isEmpty())
        return true;
    const QByteArray sent = CodeHash(CodeOf(url));
    Q_ASSERT(sent.size() == codeHash.size());
    // Every byte is XORed into `difference` with no early exit, so a wrong code is told apart only
    // after the whole hash is compared.
    char difference = 0;
    for (qsizetype i = 0; i < sent.size(); ++i)
        difference |= char(sent.at(i) ^ codeHash.at(i));
    return difference == 0;
}

void ShareServer::Reply(const QHttpServerRequest &request, GuardedConnection &connection, Status status, bool last)
{
    const Resource resource = ResourceOf(request);
    const bool head = request.method() == Method::Head;
    QByteArray fields;
    QByteArray body;
    // Overlays and tools ask whether the JSON changed rather than fetch it
    // again.
    if (status == Status::Ok && resource == Resource::Json && NamesTag(request.value("if-none-match"), snapshot->etag))
        status = Status::NotModified;
    if (status == Status::Ok) {
        const bool page = resource == Resource::Page;
        // Gzip is used only when the snapshot has a compressed form for that resource and the
        // client accepts gzip.
        const bool gzip = !(page ? snapshot->pageGzip : snapshot->jsonGzip).isEmpty()
                          && AcceptsGzip(request.value("accept-encoding"));
        body = page ? (gzip ? snapshot->pageGzip : snapshot->page) : (gzip ? snapshot->jsonGzip : snapshot->json);
        // HEAD skips Affords because no body goes out; when a GET's body is refused, the answer
        // turns into a bodiless 503.
        if (!head && !listener->Affords(body.size())) {
            status = Status::ServiceUnavailable;
            body.clear();
        } else if (gzip) {
            fields += "Content-Encoding: gzip\r\n";
        }
    }
    switch (status) {
    case Status::Ok:
    case Status::NotModified:
        if (resource == Resource::Page) {
            fields += "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                      "Content-Security-Policy: "
                      + SharePage::SecurityPolicy() + "\r\n";
        } else {
            fields += "Content-Type: application/json; charset=utf-8\r\nCache-Control: no-cache\r\nETag: "
                      + snapshot->etag + "\r\n";
        }
        fields += "Vary: Accept-Encoding\r\n";
        break;
    case Status::NoContent:
        fields += "Access-Control-Allow-Methods: GET, HEAD, OPTIONS\r\nAccess-Control-Allow-Headers: If-None-Match\r\n"
                  "Access-Control-Max-Age: 86400\r\nCache-Control: no-store\r\n";
        break;
    case Status::MethodNotAllowed:
        fields += resource == Resource::Json ? "Allow: GET, HEAD, OPTIONS\r\n" : "Allow: GET, HEAD\r\n";
        fields += "Cache-Control: no-store\r\n";
        break;
    case Status::Forbidden:
        // The refusal page comes from the snapshot, so only "/" gets it, and only once a snapshot
        // exists; the JSON and the live path get a bare 403.
        if (resource == Resource::Page && snapshot) {
            body = snapshot->refusal;
            fields += "Content-Type: text/html; charset=utf-8\r\nContent-Security-Policy: "
                      + SharePage::RefusalSecurityPolicy() + "\r\n";
        }
        fields += "Cache-Control: no-store\r\n";
        break;
    default:
        fields += "Cache-Control: no-store\r\n";
        break;
    }
    if (resource == Resource::Json)
        fields += "Access-Control-Allow-Origin: *\r\n";
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(int(status)) + ' ' + ReasonOf(status)
                        + "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\n" + fields;
    // HEAD: the headers of GET, without the body.
    if (status != Status::NoContent && status != Status::NotModified)
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // HTTP/1.0 closes by default, so a kept connection must say keep-alive; for 1.1 that is the
    // default.
    if (last)
        answer += "Connection: close\r\n";
    else if (connection.Http10())
        answer += "Connection: keep-alive\r\n";
    answer += "\r\n";
    // A HEAD keeps the Content-Length worked out for GET but sends no body.
    connection.Answer(answer, head ? QByteArray() : body, last);
}

void ShareServer::AcceptLive()
{
    while (hasPendingWebSocketConnections()) {
        // Ownership is taken from the server here; with this server as parent, any socket left is
        // destroyed with it.
        QWebSocket *socket = nextPendingWebSocketConnection().release();
        if (!socket)
            continue;
        socket->setParent(this);
        if (socket->state() != QAbstractSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        // Nothing is read from a channel, so large incoming frames and messages are refused at
        // MaxIncoming bytes.
        socket->setMaxAllowedIncomingFrameSize(MaxIncoming);
        socket->setMaxAllowedIncomingMessageSize(MaxIncoming);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] { Drop(socket); });
        connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { Drained(socket); });
        live.insert(socket, {});
        emit clientCountChanged(int(live.size()));
        if (snapshot)
            Offer(socket);
    }
}

void ShareServer::Offer(QWebSocket *socket)
{
    const auto channel = live.find(socket);
    if (channel == live.end())
        return;
    // A channel with more than LiveBacklog bytes waiting is sent nothing. Its timer is made once,
    // parented to the socket so it goes with it, and started only when idle, so repeated offers
    // never push the deadline back.
    if (socket->bytesToWrite() > LiveBacklog) {
        if (!channel->stall) {
            channel->stall = new QTimer(socket);
            channel->stall->setSingleShot(true);
            connect(channel->stall, &QTimer::timeout, socket, &QWebSocket::abort);
        }
        if (!channel->stall->isActive())
            channel->stall->start(GuardedTcpServer::RequestTimeout);
        return;
    }
    // Example: a channel at sent 4 gets the delta for version 5. A new channel (sent 0), or one at
    // 3 when version 5 arrives, gets the full hello instead.
    const bool follows = channel->sent != 0 && channel->sent + 1 == snapshot->version && !snapshot->delta.isEmpty();
    socket->sendBinaryMessage(follows ? snapshot->delta : snapshot->hello);
    channel->sent = snapshot->version;
}

void ShareServer::Drained(QWebSocket *socket)
{
    const auto channel = live.find(socket);
    if (channel == live.end())
        return;
    const bool stalled = channel->stall && channel->stall->isActive();
    // Any drained bytes restart a running stall timer, so a slow but moving reader is not aborted.
    if (socket->bytesToWrite() > 0) {
        // It takes what waits for it, slowly: it has more time.
        if (stalled)
            channel->stall->start();
        return;
    }
    if (stalled)
        channel->stall->stop();
    // This is how a skipped channel catches up: once empty it is offered the newest version, which
    // is a hello unless it is exactly one behind.
    if (snapshot && channel->sent != snapshot->version)
        Offer(socket);
}

void ShareServer::Drop(QWebSocket *socket)
{
    // False when the socket was already dropped or cleared by the destructor, so it is never
    // deleted or counted twice.
    if (!live.remove(socket))
        return;
    socket->deleteLater();
    emit clientCountChanged(int(live.size()));
}
