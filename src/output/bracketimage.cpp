#include "output/bracketimage.h"

#include <QGraphicsScene>
#include <QPainter>

#include "scene/selectionhidden.h"

BracketImage::BracketImage(QGraphicsScene *scene, const QRectF &source, int stripRows)
    : scene(scene), source(source), stripRows(stripRows)
{
}

QSize BracketImage::Size() const
{
    return {int(source.width()), int(source.height())};
}

// Each strip is drawn at the same scale from a whole number of rows further
// down, so every pixel comes out as in one drawing of the whole.
bool BracketImage::Write(QIODevice *device, const std::function<bool(int rows)> &progress) const
{
    const SelectionHidden plain(scene);
    const StripImage image(
        Size(),
        [this](QPainter &painter, int top, int rows) {
            const qreal width = Size().width();
            scene->render(&painter, QRectF(0, 0, width, rows), QRectF(source.left(), source.top() + top, width, rows),
                          Qt::IgnoreAspectRatio);
        },
        stripRows);
    return image.Write(device, progress);
}
