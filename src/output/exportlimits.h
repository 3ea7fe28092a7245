#ifndef EXPORTLIMITS_H
#define EXPORTLIMITS_H

#include <QSizeF>
#include <QString>

// The largest export the program sets out to write. A bracket can be drawn
// far larger than any file it makes sense to write (a chain of thousands of
// rounds is thousands of columns wide and as many rows tall); such an export
// is refused before anything is written, with the reason, rather than left
// to run for hours or out of memory.
namespace ExportLimits {

// About a gigabyte of text, counted in columns.
constexpr qint64 TextColumns = qint64(1) << 30;
// The streamed PNG writer's bounds: the pixels of the whole picture (a few
// minutes of drawing), and the width of a row, which it keeps a few
// hundred of in memory at once.
constexpr qint64 ImagePixels = qint64(1) << 33;
constexpr qint64 ImageWidth = qint64(1) << 20;
// The sheets of a PDF file.
constexpr qint64 PdfSheets = 20000;

// Each is empty when the export may be written, and otherwise says why not.
QString TextTooLarge(qint64 columns);
QString PictureTooLarge(const QSizeF &size);
QString SheetsTooMany(qint64 sheets);

} // namespace ExportLimits

#endif // EXPORTLIMITS_H
