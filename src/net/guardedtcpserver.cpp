#include "net/guardedtcpserver.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// A refused connection gets this long to take its answer.
constexpr int RefusalGrace = 2000;

} // namespace

GuardedTcpServer::GuardedTcpServer(QObject *parent) : QTcpServer(parent)
{
    // Connections the system completed but nobody took yet wait here; a
    // queue shorter than the limit would leave a crowd arriving at once
    // waiting for the system to retry, instead of answered.
    setListenBacklogSize(MaxConnections);
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (guarded.size() >= MaxConnections) {
        Refuse(socket, "503 Service Unavailable");
        return;
    }
    Guarded &state = guarded[socket];
    state.deadline = new QTimer(socket);
    state.deadline->setSingleShot(true);
    connect(state.deadline, &QTimer::timeout, socket, &QAbstractSocket::abort);
    state.deadline->start(RequestTimeout);
    // Connected before the HTTP server connects its own reader, so every
    // byte is counted before it is parsed.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { Inspect(socket); });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { guarded.remove(socket); });
    addPendingConnection(socket);
}

void GuardedTcpServer::Answered(QTcpSocket *socket)
{
    const auto it = guarded.find(socket);
    if (it == guarded.end())
        return;
    it->headBytes = 0;
    it->lineEnded = false;
    it->deadline->start(RequestTimeout);
}

void GuardedTcpServer::Upgraded(const QHostAddress &address, quint16 port)
{
    for (auto it = guarded.begin(); it != guarded.end(); ++it) {
        if (it.key()->peerPort() == port && it.key()->peerAddress().isEqual(address)) {
            it->deadline->stop();
            return;
        }
    }
}

void GuardedTcpServer::Inspect(QTcpSocket *socket)
{
    const auto it = guarded.find(socket);
    if (it == guarded.end() || !socket->isOpen())
        return;
    const qint64 available = socket->bytesAvailable();
    if (!it->lineEnded) {
        const qsizetype end = socket->peek(std::min(available, MaxHead + 1)).indexOf('\n');
        if (end >= 0)
            it->lineEnded = it->headBytes + end <= MaxHead;
        if (end >= 0 && !it->lineEnded) {
            Refuse(socket, "414 URI Too Long");
            return;
        }
    }
    it->headBytes += available;
    if (it->headBytes > MaxHead)
        Refuse(socket, it->lineEnded ? "431 Request Header Fields Too Large" : "414 URI Too Long");
}

void GuardedTcpServer::Refuse(QTcpSocket *socket, const char *status)
{
    // The HTTP server's reader, connected after Inspect, is not called for
    // the bytes that made the request too large.
    disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->write(QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater, Qt::UniqueConnection);
    QTimer::singleShot(RefusalGrace, socket, &QAbstractSocket::abort);
}
