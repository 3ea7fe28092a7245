/*
 * Compresses a whole body into gzip form in one deflate call, and returns an empty array when zlib
 * cannot start or finish the stream.
 */
#include "net/gzip.h"

#include <zlib.h>

namespace Gzip {

QByteArray Compress(const QByteArray &data)
{
    z_stream stream{};
    // 15 window bits, plus 16 for a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is the most the compressed form can take, so a single Z_FINISH call can end the
    // stream without growing the buffer; the surplus is cut off afterwards.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    out.truncate(qsizetype(stream.total_out));
    return out;
}

} // namespace Gzip
