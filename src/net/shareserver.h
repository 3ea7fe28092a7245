#ifndef SHARESERVER_H
#define SHARESERVER_H

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHttpServerResponder>

#include <memory>

#include "net/sharesnapshot.h"

class GuardedConnection;
class GuardedTcpServer;
class QTimer;
class QUrl;
class QWebSocket;

// The HTTP side of sharing, in its own thread: it serves the current
// snapshot's bytes from memory and nothing else. GET and HEAD of "/" and
// "/api/tournament.json" (which any site may read, and ask about with
// OPTIONS), and the live channel (a WebSocket at SharePage::LivePath) that
// brings every open page each new version; any other path is 404, any
// other method on these 405.
// - Every request must name this server in its Host (loopback names and
//   addresses, and the machine's own addresses when sharing with the
//   network): a site whose name was pointed at this machine gets 421. A
//   live channel opened by a page must be opened by the shared page itself
//   (its Origin is http:// and the Host).
// - With an access code every request must carry it as `?code=`, in any
//   case: without it "/" gets the snapshot's refusal page, the JSON and the
//   live channel a bare 403.
// - A connection closes after its answer when the request asks so, or
//   comes as HTTP/1.0 without asking to keep it.
class ShareServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    // Serves the connections that `listener`, already listening, accepts.
    ShareServer(GuardedTcpServer *listener, const QString &accessCode, QObject *parent = nullptr);
    ~ShareServer() override;

    // The server of a listener handed to one; the way to reach it from the
    // window's thread, where only the listener is known.
    static ShareServer *Of(QObject *listener);

    // From now on requests get this version, and every open page gets it
    // now: as the snapshot's delta when it has been sent everything up to
    // the version before, else as its hello.
    void Show(const std::shared_ptr<const ShareSnapshot> &snapshot);

    // A live channel with more than this waiting for it is sent nothing new
    // until it has taken what it has, then the newest version: a slow
    // browser skips versions instead of holding them in memory. One that
    // takes nothing of it for GuardedTcpServer::RequestTimeout ms is closed.
    static constexpr qint64 LiveBacklog = 64 * 1024;

signals:
    void clientCountChanged(int browsers);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    using Status = QHttpServerResponder::StatusCode;

    // What a request gets: Ok to be served, SwitchingProtocols for a live
    // channel let through, else the refusal.
    Status Verdict(const QHttpServerRequest &request, const QTcpSocket &socket, bool upgrade) const;
    bool HostIsOurs(const QByteArray &host, const QTcpSocket &socket) const;
    bool Admitted(const QUrl &url) const;
    void Reply(const QHttpServerRequest &request, GuardedConnection &connection, Status status, bool last);

    struct Channel
    {
        // The version it was sent last; 0 before its hello.
        quint64 sent = 0;
        // Runs while it has more than LiveBacklog waiting.
        QTimer *stall = nullptr;
    };
    void AcceptLive();
    void Offer(QWebSocket *socket);
    void Drained(QWebSocket *socket);
    void Drop(QWebSocket *socket);

    GuardedTcpServer *listener;
    // On every interface: the machine's addresses are its names too.
    bool everywhere;
    // Hashed, so comparing takes the same time whatever the code sent.
    QByteArray codeHash;
    std::shared_ptr<const ShareSnapshot> snapshot;
    QHash<QWebSocket *, Channel> live;
};

#endif // SHARESERVER_H
