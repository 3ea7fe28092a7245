#include "net/requesthead.h"

#include <cstring>

namespace {

// Enough of a header line to tell its name and a short value.
constexpr qsizetype FieldStart = 40;

// What Qt's parser skips before a request line.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v';
}

} // namespace

qsizetype RequestHead::Read(QByteArrayView data)
{
    qsizetype used = 0;
    while (used < data.size() && state == State::Reading) {
        const char c = data[used++];
        ++size;
        if (!started && IsBlank(c)) {
            if (size > MaxSize)
                state = State::TooLong;
            continue;
        }
        started = true;
        if (!lineEnded) {
            if (c == '\n') {
                lineEnded = true;
                http10 = QByteArrayView(lineTail.data(), lineTail.size()) == "HTTP/1.0";
            } else if (c != '\r') {
                ++lineLength;
                std::memmove(lineTail.data(), lineTail.data() + 1, lineTail.size() - 1);
                lineTail.back() = c;
            }
            if (lineLength > MaxSize) {
                state = State::LineTooLong;
                break;
            }
        } else if (c == '\n') {
            EndField();
        } else if (c != '\r') {
            ++fieldLength;
            if (field.size() < FieldStart)
                field.append(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
        }
        if (state == State::Reading && size > MaxSize)
            state = State::TooLong;
    }
    return used;
}

void RequestHead::EndField()
{
    if (fieldLength == 0) {
        state = State::Complete;
        return;
    }
    // A length of zero announces no body; anything else, or a length too
    // long to have been read whole here, does.
    if (field.startsWith("transfer-encoding:"))
        state = State::HasBody;
    else if (field.startsWith("content-length:")
             && (fieldLength > FieldStart || field.mid(15).trimmed() != "0"))
        state = State::HasBody;
    field.clear();
    fieldLength = 0;
}
