#ifndef BRACKETIMAGE_H
#define BRACKETIMAGE_H

#include <QRectF>
#include <QSize>

#include <functional>

#include "output/stripimage.h"

class QGraphicsScene;
class QIODevice;

// A part of a scene as a PNG picture of one pixel per scene unit, however
// large, drawn a strip at a time: the picture is the one a single drawing of
// the whole part would give.
class BracketImage
{
public:
    static constexpr int DefaultStripRows = StripImage::DefaultStripRows;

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
