/*
 * Lays out table rows the same way on screen and on paper: the header sits at top, and row r's
 * baseline at top + (r + 1) × rowHeight. On paper the layout restarts on each new page.
 */
#include "tables/pagedrows.h"

#include <QPagedPaintDevice>
#include <QRect>

#include <algorithm>

namespace PagedRows {

void Print(QPagedPaintDevice *device, int top, int rowHeight, int rowCount,
           const std::function<void(int y)> &drawHeader, const std::function<void(int y, int row)> &drawRow)
{
    // The limit is the printable height in device pixels, less 30.
    const int limit = int(device->pageLayout().paintRectPixels(device->logicalDpiY()).height() - 30);
    int y = top;
    drawHeader(y);
    for (int row = 0; row < rowCount; ++row) {
        y += rowHeight;
        // A row whose baseline reaches the limit starts a new page, and the header is repeated
        // there.
        if (y >= limit) {
            device->newPage();
            y = top;
            drawHeader(y);
            y += rowHeight;
        }
        drawRow(y, row);
    }
}

void PaintExposed(const QRect &exposed, int top, int rowHeight, int rowCount,
                  const std::function<void(int y)> &drawHeader,
                  const std::function<void(int y, int row)> &drawRow)
{
    drawHeader(top);
    // A row's text and rule lie within a row height of its baseline.
    const int firstY = exposed.top() - rowHeight;
    const int lastY = exposed.bottom() + rowHeight;
    // With top 30, rowHeight 20 and an exposed span of 100 to 200, firstY is 80 and lastY is 220.
    // That gives first = 50/20 − 1 = 1 and last = 190/20 = 9; the test below then drops row 1 at y
    // 70.
    const int first = std::max(0, (firstY - top) / rowHeight - 1);
    const int last = std::min(rowCount, (lastY - top) / rowHeight);
    for (int row = first; row < last; ++row) {
        const int y = top + (row + 1) * rowHeight;
        if (y >= firstY && y <= lastY)
            drawRow(y, row);
    }
}

} // namespace PagedRows
