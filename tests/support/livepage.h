#ifndef LIVEPAGE_H
#define LIVEPAGE_H

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTcpSocket>

// A page's live channel to the sharing server, made by hand on a socket of
// its own, so that it can come from any loopback address (Linux takes all
// of 127.0.0.0/8 as this machine's: 127.0.0.2 is another client), carry any
// handshake, and stop reading what it is sent.
class LivePage : public QObject
{
    Q_OBJECT
public:
    // Opens at once; `fields` are more header lines of the handshake, each
    // ending in CRLF.
    LivePage(quint16 port, const QHostAddress &from = QHostAddress::LocalHost, const QByteArray &target = "/live",
             const QByteArray &fields = {});

    // The status of the handshake's answer (101 when let through); 0 until
    // it came.
    int Status() const { return status; }
    // The answer's status line and headers.
    const QByteArray &Answer() const { return answer; }
    // The messages received, as JSON.
    const QList<QJsonObject> &Messages() const { return messages; }
    bool Closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }

    // Takes nothing more from the network, as a stalled browser, until
    // Read().
    void StopReading();
    void Read();

private:
    void Receive();

    QTcpSocket socket;
    bool reading = true;
    QByteArray buffer;
    // The frames of a message so far.
    QByteArray message;
    int status = 0;
    QByteArray answer;
    QList<QJsonObject> messages;
};

#endif // LIVEPAGE_H
