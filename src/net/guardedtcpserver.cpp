#include "net/guardedtcpserver.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "net/guardedconnection.h"

namespace {

// A refused connection gets this long to take its answer.
constexpr int RefusalGrace = 2000;
// Files the process keeps open besides its connections: the display, the
// threads' wake-ups, documents, fonts...
constexpr int OtherFiles = 256;
// After the system refused a connection for want of files, accepting
// starts again this much later.
constexpr int AcceptRetry = 100;

// Lets the process keep a file per connection (the usual soft limit is
// 1,024), up to what the system allows; returns how many connections it
// may keep then.
int AllowConnections(int wanted)
{
#ifdef Q_OS_UNIX
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return wanted;
    const rlim_t needed = rlim_t(wanted + OtherFiles);
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < needed) {
        files.rlim_cur = files.rlim_max == RLIM_INFINITY ? needed : std::min(needed, files.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &files) != 0)
            getrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < needed)
        return std::max(0, int(files.rlim_cur) - OtherFiles);
#endif
    return wanted;
}

} // namespace

GuardedTcpServer::GuardedTcpServer(QObject *parent) : QTcpServer(parent), limit(AllowConnections(MaxConnections))
{
    // Connections the system completed but nobody took yet wait here; a
    // queue shorter than the limit would leave a crowd arriving at once
    // waiting for the system to retry, instead of answered.
    setListenBacklogSize(limit);
    // Qt stops accepting when the system refuses a connection for want of
    // files; a connection that ends gives one back.
    connect(this, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(AcceptRetry, this, &QTcpServer::resumeAccepting);
    });
}

QHostAddress GuardedTcpServer::ClientOf(const QTcpSocket &socket)
{
    bool v4 = false;
    const quint32 ipv4 = socket.peerAddress().toIPv4Address(&v4);
    return v4 ? QHostAddress(ipv4) : socket.peerAddress();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (connections.size() >= limit) {
        Refuse(socket, "503 Service Unavailable");
        return;
    }
    if (perAddress.value(ClientOf(*socket)) >= MaxPerAddress) {
        Refuse(socket, "429 Too Many Requests");
        return;
    }
    new GuardedConnection(socket, this);
    addPendingConnection(socket);
}

void GuardedTcpServer::Joined(const GuardedConnection &connection)
{
    connections.insert(&connection);
    ++perAddress[connection.Address()];
}

void GuardedTcpServer::Left(const GuardedConnection &connection)
{
    connections.remove(&connection);
    const auto it = perAddress.find(connection.Address());
    Q_ASSERT(it != perAddress.end());
    if (--*it == 0)
        perAddress.erase(it);
    queued -= connection.Queued();
}

void GuardedTcpServer::Refuse(QTcpSocket *socket, const char *status)
{
    // The HTTP server's reader, connected after the guard's, is not called
    // for the bytes that broke a limit.
    disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater, Qt::UniqueConnection);
    QTimer::singleShot(RefusalGrace, socket, &QAbstractSocket::abort);
}
