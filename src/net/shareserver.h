#ifndef SHARESERVER_H
#define SHARESERVER_H

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerResponder>
#include <QList>
#include <QSet>

#include <memory>

#include "net/sharesnapshot.h"

class GuardedTcpServer;
class QUrlQuery;
class QWebSocket;

// The HTTP side of sharing, in its own thread: it serves the current
// snapshot from memory and nothing else. GET and HEAD of "/" and
// "/api/tournament.json", and the live channel (a WebSocket at
// SharePage::LivePath) that sends each open page every new version; any other
// path is 404, any other method on these 405. With an access code every
// request must carry it as `?code=`: without it the answer is 403 and no
// content, the live channel's handshake included.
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

    // From now on requests get this version, and every open page gets it now.
    void Show(const std::shared_ptr<const ShareSnapshot> &snapshot);

    // A live channel with more than this waiting for it (or two versions,
    // when they are larger) is sent no new version until it has taken what
    // it has, and then the newest: a slow or stalled browser skips versions
    // instead of holding them in memory.
    static constexpr qint64 MinBacklog = 1024 * 1024;

signals:
    void clientCountChanged(int browsers);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // The status, the body (none for HEAD, though its length is given) and
    // the headers every answer carries.
    static void Answer(const QHttpServerRequest &request, QTcpSocket *socket, QHttpServerResponder::StatusCode status,
                       const QByteArray &body = {}, const QByteArray &type = {}, const QByteArray &allow = {});
    bool Admitted(const QUrlQuery &query) const;
    // What a request gets: Ok to be served, SwitchingProtocols for a live
    // channel let through, else the refusal.
    QHttpServerResponder::StatusCode Verdict(const QHttpServerRequest &request, bool upgrade) const;
    static bool IsUpgrade(const QHttpServerRequest &request);
    void AcceptLive();
    void Send(QWebSocket *socket);
    void Drained(QWebSocket *socket);
    void Drop(QWebSocket *socket);

    GuardedTcpServer *listener;
    // Hashed, so comparing takes the same time whatever the code sent.
    QByteArray codeHash;
    std::shared_ptr<const ShareSnapshot> snapshot;
    QList<QWebSocket *> live;
    // The channels that skipped a version and get the newest once drained.
    QSet<QWebSocket *> behind;
};

#endif // SHARESERVER_H
