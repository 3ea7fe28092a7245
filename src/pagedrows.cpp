/*
 * Prints a header and rows down a paged device, opening a new page with the header again once the
 * next row would reach within 30 pixels of the printable area's bottom.
 */
#include "pagedrows.h"

#include <QPagedPaintDevice>

namespace PagedRows {

void Print(QPagedPaintDevice *device, int top, int rowHeight, int rowCount,
           const std::function<void(int y)> &drawHeader, const std::function<void(int y, int row)> &drawRow)
{
    const int limit = int(device->pageLayout().paintRectPixels(device->logicalDpiY()).height() - 30);
    int y = top;
    drawHeader(y);
    for (int row = 0; row < rowCount; ++row) {
        y += rowHeight;
        if (y >= limit) {
            device->newPage();
            y = top;
            drawHeader(y);
            // The row that overflowed goes first on the new page, below the repeated header.
            y += rowHeight;
        }
        drawRow(y, row);
    }
}

} // namespace PagedRows
