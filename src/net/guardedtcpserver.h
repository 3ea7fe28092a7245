#ifndef GUARDEDTCPSERVER_H
#define GUARDEDTCPSERVER_H

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

class QTcpSocket;
class QTimer;

// The sharing server's listening socket. It looks at every connection
// before the HTTP server reads from it, since the HTTP parser takes
// requests of any size and waits for them without end:
// - at most MaxConnections connections at once; one more is answered 503
//   and closed;
// - a request's head (its line and headers; the server takes no bodies) of
//   more than MaxHead bytes is answered 414 when its request line alone is
//   that long, else 431, and the connection closed;
// - a connection that sends no whole request within RequestTimeout ms of
//   opening or of its last answer is closed, unless it became a live channel.
// Lives in the server's thread.
class GuardedTcpServer : public QTcpServer
{
    Q_OBJECT
public:
    static constexpr int MaxConnections = 500;
    static constexpr qint64 MaxHead = 8192;
    static constexpr int RequestTimeout = 10000;

    explicit GuardedTcpServer(QObject *parent = nullptr);

    int Connections() const { return int(guarded.size()); }
    // The request on the connection has its answer: the next one starts.
    void Answered(QTcpSocket *socket);
    // The connection from that peer became a live channel, which may stay
    // quiet for as long as the page is open.
    void Upgraded(const QHostAddress &address, quint16 port);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Guarded
    {
        qint64 headBytes = 0;
        bool lineEnded = false;
        QTimer *deadline = nullptr;
    };
    void Inspect(QTcpSocket *socket);
    // Answers with the status alone and closes; the HTTP server reads no
    // more from the connection.
    static void Refuse(QTcpSocket *socket, const char *status);

    QHash<QTcpSocket *, Guarded> guarded;
};

#endif // GUARDEDTCPSERVER_H
