#ifndef STRIPIMAGE_H
#define STRIPIMAGE_H

#include <QSize>

#include <functional>

class QIODevice;
class QPainter;

// A PNG picture of any height, drawn a strip of rows at a time and encoded
// on another thread while the next strips are drawn. Only a few strips exist
// at once, so memory does not grow with the picture's height.
class StripImage
{
public:
    static constexpr int DefaultStripRows = 256;
    // A wide picture is drawn in strips of fewer rows, so that a strip
    // stays within this many bytes.
    static constexpr qint64 StripBytes = qint64(64) << 20;

    // draw(painter, top, rows): paints `rows` rows of the picture, from its
    // row `top` on, at the origin of a white, antialiased strip. The strips
    // join seamlessly when each is drawn as the same part of one drawing of
    // the whole, shifted up by a whole number of rows.
    using Draw = std::function<void(QPainter &painter, int top, int rows)>;

    StripImage(const QSize &size, Draw draw, int stripRows = DefaultStripRows);

    QSize Size() const;

    // Writes the picture into `device`; `progress`, if set, is told after
    // each strip how many rows are written and stops the writing by
    // answering false. False when the picture is empty, memory runs out,
    // the device fails or the writing was stopped.
    bool Write(QIODevice *device, const std::function<bool(int rows)> &progress = {}) const;

private:
    QSize size;
    Draw draw;
    int stripRows;
};

#endif // STRIPIMAGE_H
