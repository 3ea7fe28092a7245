/*
 * Checks an export's size against the limits before anything is written. Each check returns an
 * empty string when the export fits, and otherwise a translated message giving the size and the
 * limit.
 */
#include "output/exportlimits.h"

#include <QCoreApplication>

#include <cmath>

namespace ExportLimits {

namespace {

QString Megabytes(qint64 bytes)
{
    // Rounds up to whole units of 2^20 bytes: 1 byte gives 1, 2^20 bytes give 1, and 2^20 + 1
    // bytes give 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

QString TextTooLarge(qint64 columns)
{
    if (columns <= TextColumns)
        return QString();
    // Each column is counted as one byte of text.
    return QCoreApplication::translate("ExportLimits", "The text would take about %1 MB; an export writes at most %2 MB.")
        .arg(Megabytes(columns), Megabytes(TextColumns));
}

QString PictureTooLarge(const QSizeF &size)
{
    // In floating point: a drawing can be wider than an int counts.
    const qreal width = std::floor(size.width());
    const qreal height = std::floor(size.height());
    // Flooring first lets a width of 1048576.9 still pass the row limit of 2^20 pixels.
    if (width <= qreal(ImageWidth) && width * height <= qreal(ImagePixels))
        return QString();
    return QCoreApplication::translate("ExportLimits",
                                       "The picture would be %1 × %2 pixels; an image export draws at most "
                                       "%3 million pixels, and rows of at most %4 pixels.")
        .arg(qint64(width))
        .arg(qint64(height))
        .arg(ImagePixels / 1000000)
        .arg(ImageWidth);
}

QString SheetsTooMany(qint64 sheets)
{
    if (sheets <= PdfSheets)
        return QString();
    return QCoreApplication::translate("ExportLimits", "The bracket would take %1 pages; an export writes at most %2 pages.")
        .arg(sheets)
        .arg(PdfSheets);
}

} // namespace ExportLimits
