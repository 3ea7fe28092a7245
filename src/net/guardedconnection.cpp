#include "net/guardedconnection.h"

#include <QTcpSocket>

#include <algorithm>
#include <utility>

#include "net/guardedtcpserver.h"

GuardedConnection::GuardedConnection(QTcpSocket *socket, GuardedTcpServer *listener)
    : QObject(socket), socket(socket), listener(listener), address(GuardedTcpServer::ClientOf(*socket))
{
    socket->setReadBufferSize(ReadAhead);
    // An answer's head and its body are written apart: waiting to join
    // the head's packet with more would hold every answer back until the
    // client acknowledges it.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, socket, &QAbstractSocket::abort);
    deadline.start(GuardedTcpServer::RequestTimeout);
    // Connected before the HTTP server connects its own reader, so every
    // byte is seen before it is parsed.
    connect(socket, &QIODevice::readyRead, this, &GuardedConnection::Inspect);
    connect(socket, &QIODevice::bytesWritten, this, &GuardedConnection::Progress);
    listener->Joined(*this);
}

GuardedConnection::~GuardedConnection()
{
    // The socket is being destroyed: only the listener is told.
    if (listener)
        listener->Left(*this);
}

GuardedConnection *GuardedConnection::Of(QTcpSocket *socket)
{
    auto *connection = socket->findChild<GuardedConnection *>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(connection);
    return connection;
}

void GuardedConnection::Answer(const QByteArray &answerHead, const QByteArray &body, bool last)
{
    // Requests are read only while no answer waits.
    Q_ASSERT(!waiting);
    head = {};
    closing = last;
    deadline.start(GuardedTcpServer::RequestTimeout);
    // An answer without a body is a few hundred bytes, and goes at once.
    if (body.isEmpty() || socket->bytesToWrite() < WriteAhead) {
        Write(answerHead, body);
    } else {
        waitingHead = answerHead;
        waitingBody = body;
        waiting = true;
    }
    Account();
}

void GuardedConnection::Upgraded()
{
    deadline.stop();
    disconnect(socket, nullptr, this, nullptr);
    if (listener)
        listener->Requeue(-queued);
    queued = 0;
}

void GuardedConnection::Inspect()
{
    if (!socket->isOpen())
        return;
    if (waiting || closing) {
        Hold();
        return;
    }
    // A complete head is answered in the same turn as it is read.
    if (head.Seen() != RequestHead::State::Reading)
        return;
    head.Read(socket->peek(std::min(socket->bytesAvailable(), RequestHead::MaxSize + 2)));
    switch (head.Seen()) {
    case RequestHead::State::LineTooLong:
        GuardedTcpServer::Refuse(socket, "414 URI Too Long");
        break;
    case RequestHead::State::TooLong:
        GuardedTcpServer::Refuse(socket, "431 Request Header Fields Too Large");
        break;
    case RequestHead::State::HasBody:
        GuardedTcpServer::Refuse(socket, "413 Payload Too Large");
        break;
    case RequestHead::State::Reading:
    case RequestHead::State::Complete:
        break;
    }
}

// What arrives while an answer waits (or after the last one) is read inside
// a transaction of the guard's own: Qt's parser, which reads only when it
// finds no transaction started or starts its own, then finds nothing to
// read. Release rolls it back, and the requests are parsed in their turn.
void GuardedConnection::Hold()
{
    if (!socket->isTransactionStarted())
        socket->startTransaction();
    socket->skip(socket->bytesAvailable());
}

void GuardedConnection::Release()
{
    if (socket->isTransactionStarted())
        socket->rollbackTransaction();
    // Qt's parser reads on this signal only.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(socket, &QIODevice::readyRead, Qt::QueuedConnection);
}

void GuardedConnection::Write(const QByteArray &answerHead, const QByteArray &body)
{
    socket->write(answerHead);
    socket->write(body);
    if (closing)
        socket->disconnectFromHost();
}

void GuardedConnection::Progress()
{
    deadline.start(GuardedTcpServer::RequestTimeout);
    if (waiting && socket->bytesToWrite() < WriteAhead) {
        waiting = false;
        Write(std::exchange(waitingHead, {}), std::exchange(waitingBody, {}));
        if (!closing)
            Release();
    }
    Account();
}

void GuardedConnection::Account()
{
    const qint64 now = socket->bytesToWrite() + waitingHead.size() + waitingBody.size();
    if (listener)
        listener->Requeue(now - queued);
    queued = now;
}
