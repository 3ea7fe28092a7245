#include "scene/logoimage.h"

#include <QFileInfo>
#include <QImageReader>

QImage LogoImage::Read(const QString &path, const QSize &bounds)
{
    // Opening a FIFO or a device blocks or never ends, so only a regular
    // file (or a compiled-in resource) is opened at all.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > MaxFileBytes)
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels)
        return {};
    const QImage image = reader.read();
    if (image.isNull() || bounds.isEmpty())
        return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::FastTransformation);
}
