/*
 * Opens a WebSocket to a local server by hand on a plain TCP socket: once connected it writes the
 * upgrade request, then reads the answer's status line and, on 101, cuts the following bytes into
 * frames and joins their payloads into messages parsed as JSON objects. Receive runs on every
 * readyRead and again from Read; bytes that do not yet make a whole header or frame stay in
 * `buffer` until later calls. While `reading` is false the socket's read buffer is capped, so sent
 * data waits outside the object.
 */
#include "livepage.h"

#include <QJsonDocument>

#include <utility>

namespace {

// WebSocket opcodes of RFC 6455; control opcodes are not listed and are skipped below.
enum Opcode
{
    Continuation = 0x0,
    Text = 0x1,
    Binary = 0x2,
};

// FIN bit of a frame's first byte: set on the last frame of a message.
constexpr uchar Final = 0x80;

} // namespace

LivePage::LivePage(quint16 port, const QHostAddress &from, const QByteArray &target, const QByteArray &fields)
{
    connect(&socket, &QIODevice::readyRead, this, &LivePage::Receive);
    // The arguments are captured by value because the lambda runs after the constructor has
    // returned.
    connect(&socket, &QAbstractSocket::connected, this, [this, port, target, fields] {
        // The request ends with an empty line: `fields` supplies its own CRLFs, and the last
        // "\r\n" closes the header block.
        socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port)
                     + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                     + fields + "\r\n");
    });
    // Binding before connecting makes `from` the source address the server sees.
    socket.bind(from);
    socket.connectToHost(QHostAddress::LocalHost, port);
}

void LivePage::StopReading()
{
    reading = false;
    // The socket itself stops taking bytes from the system once it holds
    // this many.
    socket.setReadBufferSize(1);
}

void LivePage::Read()
{
    reading = true;
    // A read buffer size of 0 means no limit.
    socket.setReadBufferSize(0);
    // Bytes that arrived while stopped may already sit in the socket, and no new readyRead need
    // come for them.
    Receive();
}

void LivePage::Receive()
{
    if (!reading)
        return;
    buffer += socket.readAll();
    // Status 0 means the answer's head has not been parsed yet.
    if (status == 0) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        answer = buffer.left(end);
        // The three digits after "HTTP/1.1 ": in "HTTP/1.1 101 Switching Protocols" characters 9
        // to 11 are "101".
        status = answer.mid(9, 3).toInt();
        buffer.remove(0, end + 4);
    }
    // With any other status the rest of the answer is left in `buffer` unparsed.
    if (status != 101)
        return;
    // The server's frames are unmasked: end of message and opcode, length
    // (7 bits, or 126 and 16 bits, or 127 and 64 bits), payload.
    for (;;) {
        if (buffer.size() < 2)
            return;
        const auto *bytes = reinterpret_cast<const uchar *>(buffer.constData());
        const int opcode = bytes[0] & 0x0f;
        // The mask bit is dropped; server frames carry no mask key.
        qint64 length = bytes[1] & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (buffer.size() < 4)
                return;
            // Big-endian: bytes 0x01 0x2C give 300.
            length = (bytes[2] << 8) | bytes[3];
            offset = 4;
        } else if (length == 127) {
            if (buffer.size() < 10)
                return;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | bytes[i];
            offset = 10;
        }
        // A frame is taken only once all its payload is here.
        if (buffer.size() < offset + length)
            return;
        // Close, ping and pong frames are dropped without a reply.
        if (opcode == Text || opcode == Binary || opcode == Continuation) {
            message += buffer.mid(offset, length);
            if (bytes[0] & Final)
                messages.append(QJsonDocument::fromJson(std::exchange(message, {})).object());
        }
        // `bytes` points into `buffer`, so it is taken afresh on the next pass after this removal.
        buffer.remove(0, offset + length);
    }
}
