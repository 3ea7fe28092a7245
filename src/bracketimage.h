#ifndef BRACKETIMAGE_H
#define BRACKETIMAGE_H

#include <QRectF>
#include <QSize>

#include <functional>

class QGraphicsScene;
class QIODevice;

// A part of a scene as a PNG picture of one pixel per scene unit, however
// large: the scene is drawn a strip of rows at a time, white and
// antialiased, and each strip is encoded on another thread while the next
// are drawn. Only a few strips exist at once, so memory does not grow with
// the picture's height. The strips join seamlessly: the picture is the one
// a single drawing of the whole part would give.
class BracketImage
{
public:
    static constexpr int DefaultStripRows = 256;
    // A wide picture is drawn in strips of fewer rows, so that a strip
    // stays within this many bytes.
    static constexpr qint64 StripBytes = qint64(64) << 20;

    // source: the part to draw, in scene coordinates; the picture has its
    // size with the fractions dropped.
    BracketImage(QGraphicsScene *scene, const QRectF &source, int stripRows = DefaultStripRows);

    QSize Size() const;

    // Writes the picture into `device`; `progress`, if set, is told after
    // each strip how many rows are written and stops the writing by
    // answering false. False when the picture is empty, memory runs out,
    // the device fails or the writing was stopped.
    bool Write(QIODevice *device, const std::function<bool(int rows)> &progress = {}) const;

private:
    QGraphicsScene *scene;
    QRectF source;
    int stripRows;
};

#endif // BRACKETIMAGE_H
