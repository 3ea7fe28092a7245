#ifndef GUARDEDTCPSERVER_H
#define GUARDEDTCPSERVER_H

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QTcpServer>

#include "net/requesthead.h"

class GuardedConnection;
class QTcpSocket;

// The sharing server's listening socket. It looks at every connection
// before the HTTP server reads from it, since the HTTP parser takes
// requests of any size and waits for them without end:
// - at most MaxConnections connections at once (fewer if the process may
//   not open that many files), at most MaxPerAddress of them from one
//   address, live channels included; one more is answered 503 (429 for one
//   address too many) and closed;
// - each connection has a guard (GuardedConnection), which limits its
//   requests, its time and what it may have queued; all answers waiting to
//   be sent together stay within MaxQueued.
// Only open connections hold a place: a connection's place goes with its
// socket. Lives in the server's thread.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int MaxConnections = 2000;
    static constexpr int MaxPerAddress = 20;
    static constexpr qint64 MaxHead = RequestHead::MaxSize;
    static constexpr int RequestTimeout = 10000;
    static constexpr qint64 MaxQueued = 256 * 1024 * 1024;

    // Made when sharing starts: lets the process open a file per connection.
    explicit GuardedTcpServer(QObject *parent = nullptr);

    int Connections() const { return int(connections.size()); }
    // Whether `bytes` more may wait to be sent, beside what waits already.
    bool Affords(qint64 bytes) const { return queued + bytes <= MaxQueued; }

    // The address a connection counts under.
    static QHostAddress ClientOf(const QTcpSocket &socket);
    // Answers with the status alone and closes; the HTTP server reads no
    // more from the connection.
    static void Refuse(QTcpSocket *socket, const char *status);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class GuardedConnection;
    void Joined(const GuardedConnection &connection);
    void Left(const GuardedConnection &connection);
    void Requeue(qint64 change) { queued += change; }

    int limit;
    QSet<const GuardedConnection *> connections;
    QHash<QHostAddress, int> perAddress;
    qint64 queued = 0;
};

#endif // GUARDEDTCPSERVER_H
