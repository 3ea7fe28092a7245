#ifndef PAGEDROWS_H
#define PAGEDROWS_H

#include <functional>

class QPagedPaintDevice;
class QRect;

namespace PagedRows {

// Prints a table down the pages of the device from its current page on:
// every page starts with the header at `top`, and a row that would come
// within 30 pixels of the foot of the printable area goes on a new page.
// The callbacks draw at the baseline y; `drawRow` gets the row's index.
void Print(QPagedPaintDevice *device, int top, int rowHeight, int rowCount,
           const std::function<void(int y)> &drawHeader, const std::function<void(int y, int row)> &drawRow);

// Paints a table on screen: the header at `top`, then only the rows that
// reach into the exposed rectangle, so a repaint costs what shows, not what
// the table holds.
void PaintExposed(const QRect &exposed, int top, int rowHeight, int rowCount,
                  const std::function<void(int y)> &drawHeader,
                  const std::function<void(int y, int row)> &drawRow);

} // namespace PagedRows

#endif // PAGEDROWS_H
