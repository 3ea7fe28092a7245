#ifndef REQUESTHEAD_H
#define REQUESTHEAD_H

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>

// The head of one HTTP request (its request line and header fields, up to
// the empty line that ends them), measured as it arrives, piece by piece,
// before Qt's parser reads the same bytes: that parser takes heads of any
// size, and keeps waiting for a body a header announces. One request only:
// what follows its head belongs to the next request, measured afresh.
class RequestHead
{
public:
    // Longest request line, without its line end, and longest head, from
    // the first byte to the empty line included.
    static constexpr qint64 MaxSize = 8192;

    enum class State
    {
        Reading,
        Complete,
        // The request line is longer than MaxSize (414).
        LineTooLong,
        // The line fits, the head does not (431).
        TooLong,
        // A header announces a body, which the server never takes (413).
        HasBody,
    };

    // Reads `data` up to the end of the head, or until it breaks a limit;
    // returns how many bytes of it that took.
    qsizetype Read(QByteArrayView data);
    State Seen() const { return state; }
    // The request line names HTTP/1.0, which closes after each answer
    // unless it asks to keep the connection.
    bool Http10() const { return http10; }

private:
    void EndField();

    State state = State::Reading;
    // Bytes of the head so far, blank lines before it included.
    qint64 size = 0;
    // Past the blank lines a client may send between requests.
    bool started = false;
    qint64 lineLength = 0;
    bool lineEnded = false;
    // The last bytes of the request line: its version.
    std::array<char, 8> lineTail{};
    bool http10 = false;
    qint64 fieldLength = 0;
    // The start of the header field being read, in lower case: enough to
    // know the fields that announce a body.
    QByteArray field;
};

#endif // REQUESTHEAD_H
