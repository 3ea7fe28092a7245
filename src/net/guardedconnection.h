#ifndef GUARDEDCONNECTION_H
#define GUARDEDCONNECTION_H

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "net/requesthead.h"

class GuardedTcpServer;
class QTcpSocket;

// One connection of the sharing server, as its guard sees it. It is a child
// of the socket, so it goes exactly when the socket goes, whoever deletes
// the socket and whatever became of the socket's signals (Qt's HTTP server
// disconnects them all when the connection becomes a live channel); its
// place in the listener's table goes with it. Until then:
// - it measures each request's head before Qt's parser reads it
//   (RequestHead) and answers one that breaks a limit itself, and closes;
// - it closes the connection when for RequestTimeout ms it has neither sent
//   a whole request nor taken any of an answer;
// - it paces the answers: an answer is handed to the socket (its body
//   shared, not copied) only while less than WriteAhead waits there, and
//   while one waits for its turn the connection's further requests stay
//   unread, and the socket reads at most ReadAhead of them: a client that
//   sends requests without reading the answers holds at most that.
// Lives in the server's thread.
class GuardedConnection : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 WriteAhead = 256 * 1024;
    static constexpr qint64 ReadAhead = 64 * 1024;

    GuardedConnection(QTcpSocket *socket, GuardedTcpServer *listener);
    ~GuardedConnection() override;

    // The guard of a socket the listener let through.
    static GuardedConnection *Of(QTcpSocket *socket);
    // The client's address, IPv4 as IPv4 even when it came over IPv6.
    const QHostAddress &Address() const { return address; }
    // The request Qt's parser has just read came as HTTP/1.0.
    bool Http10() const { return head.Http10(); }
    // Bytes handed to the socket and not yet sent, and the answer waiting
    // for its turn.
    qint64 Queued() const { return queued; }

    // Answers the request Qt's parser has just read; `last` closes the
    // connection once the answer is sent.
    void Answer(const QByteArray &answerHead, const QByteArray &body, bool last);
    // The request was a live channel's handshake, which the WebSocket
    // server answers: the channel may stay quiet for as long as its page
    // is open, and is paced by the server itself.
    void Upgraded();

private:
    void Inspect();
    void Hold();
    void Release();
    void Write(const QByteArray &answerHead, const QByteArray &body);
    void Progress();
    void Account();

    QTcpSocket *socket;
    QPointer<GuardedTcpServer> listener;
    QHostAddress address;
    RequestHead head;
    QTimer deadline;
    // The answer waiting for its turn, if any.
    QByteArray waitingHead;
    QByteArray waitingBody;
    bool waiting = false;
    // The last answer is given: nothing more is read.
    bool closing = false;
    qint64 queued = 0;
};

#endif // GUARDEDCONNECTION_H
