#include "output/pngrowwriter.h"

#include <QIODevice>
#include <QImage>

#include <csetjmp>

#include <png.h>

namespace {

// libpng reports an error by a longjmp back to the setjmp of the call that
// failed. Each call into libpng therefore goes through one of the small
// functions below, which hold no object with a destructor that the jump
// could skip; nor does the write callback when it raises an error.

void RaiseError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp)
{
}

bool WriteAll(QIODevice *device, const png_bytep data, size_t length)
{
    return device->write(reinterpret_cast<const char *>(data), qint64(length)) == qint64(length);
}

void WriteData(png_structp png, png_bytep data, size_t length)
{
    if (!WriteAll(static_cast<QIODevice *>(png_get_io_ptr(png)), data, length))
        png_error(png, "write failed");
}

// The device is flushed by its owner when the whole picture is written.
void FlushData(png_structp)
{
}

bool WriteHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // libpng refuses pictures over a million pixels a side unless told
    // otherwise; rows come one at a time here, so PNG's own bound applies.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Filtering rows buys a smaller file at the price of a pass over every
    // byte; for a drawing of lines and text on white the fastest level
    // packs well enough unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    return true;
}

bool WriteRows(png_structp png, png_bytepp rows, png_uint_32 count)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_rows(png, rows, count);
    return true;
}

bool WriteEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

} // namespace

PngRowWriter::PngRowWriter(QIODevice *device) : device(device)
{
}

PngRowWriter::~PngRowWriter()
{
    Abandon();
}

bool PngRowWriter::Begin(const QSize &size)
{
    Abandon();
    if (size.isEmpty())
        return false;
    this->size = size;
    png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
    if (png)
        info = png_create_info_struct(png);
    if (!info) {
        Abandon();
        return false;
    }
    png_set_write_fn(png, device, WriteData, FlushData);
    if (!WriteHeader(png, info, png_uint_32(size.width()), png_uint_32(size.height()))) {
        Abandon();
        return false;
    }
    return true;
}

bool PngRowWriter::Append(const QImage &strip, int count)
{
    if (!png || strip.format() != QImage::Format_RGB888 || strip.width() < size.width() || count > strip.height())
        return false;
    rows.resize(size_t(count));
    for (int y = 0; y < count; ++y)
        rows[size_t(y)] = const_cast<unsigned char *>(strip.constScanLine(y));
    if (!WriteRows(png, rows.data(), png_uint_32(count))) {
        Abandon();
        return false;
    }
    return true;
}

bool PngRowWriter::End()
{
    if (!png)
        return false;
    const bool ended = WriteEnd(png, info);
    Abandon();
    return ended;
}

void PngRowWriter::Abandon()
{
    if (png)
        png_destroy_write_struct(&png, info ? &info : nullptr);
    png = nullptr;
    info = nullptr;
}
