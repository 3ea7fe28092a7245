#ifndef PNGROWWRITER_H
#define PNGROWWRITER_H

#include <QSize>

#include <vector>

class QIODevice;
class QImage;
struct png_struct_def;
struct png_info_def;

// Encodes an 8-bit RGB PNG picture into a device as its rows come, so that
// only the rows at hand are ever in memory, however tall the picture. It is
// tuned for speed over size: a drawing of lines and text on white still
// packs well with the fastest compression.
class PngRowWriter
{
public:
    explicit PngRowWriter(QIODevice *device);
    ~PngRowWriter();
    PngRowWriter(const PngRowWriter &) = delete;
    PngRowWriter &operator=(const PngRowWriter &) = delete;

    // Writes the header of a picture of `size`. False when the picture
    // cannot be encoded (an empty size) or the device fails; the writer is
    // then of no further use.
    bool Begin(const QSize &size);
    // Appends the first `count` lines of `strip`, a Format_RGB888 image at
    // least as wide as the picture.
    bool Append(const QImage &strip, int count);
    // Ends the picture once every row has been appended.
    bool End();

private:
    void Abandon();

    QIODevice *device;
    png_struct_def *png = nullptr;
    png_info_def *info = nullptr;
    QSize size;
    std::vector<unsigned char *> rows;
};

#endif // PNGROWWRITER_H
