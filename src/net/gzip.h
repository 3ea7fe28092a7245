#ifndef GZIP_H
#define GZIP_H

#include <QByteArray>

// Bodies the server sends compressed: each is compressed once, when its
// version is written, and shared by every answer that accepts gzip.
namespace Gzip {

// The gzip form (RFC 1952) of `data`.
QByteArray Compress(const QByteArray &data);

} // namespace Gzip

#endif // GZIP_H
