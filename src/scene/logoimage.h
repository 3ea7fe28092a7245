#ifndef LOGOIMAGE_H
#define LOGOIMAGE_H

#include <QImage>
#include <QSize>
#include <QString>

// Reads a player's logo. The path comes from a document or the user and may
// name anything: only a regular file of bounded size that decodes to a
// picture of bounded pixel count gives an image; everything else gives a
// null one, never a wait or an allocation without end.
class LogoImage
{
public:
    // Largest file read and largest picture decoded.
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qint64 MaxPixels = 64LL * 1024 * 1024;

    // The picture scaled to fit within `bounds`, aspect kept; an empty
    // `bounds` keeps the picture's own size.
    static QImage Read(const QString &path, const QSize &bounds = QSize());
};

#endif // LOGOIMAGE_H
