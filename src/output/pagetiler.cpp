#include "output/pagetiler.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxPagesAlong = 1 << 15;

// Pages that `length` needs when each shows `area` of it and repeats
// `overlap` of the one before.
int PagesAlong(qreal length, qreal area, qreal overlap)
{
    if (length <= area)
        return 1;
    // Sizes come from layouts in floating point: a drawing that ends within
    // a hair of a page's edge does not take a page more.
    // However long the drawing, the count of the whole grid stays an int:
    // no export or printer takes a grid that many pages wide or tall.
    const qreal pages = std::ceil((length - overlap) / (area - overlap) - 1e-6);
    return int(std::min(pages, qreal(MaxPagesAlong)));
}

} // namespace

PageTiler::PageTiler(const QRectF &drawing, const QSizeF &printable, qreal overlap, qreal labelHeight)
    : drawing(drawing), printable(printable), area(printable)
{
    if (drawing.width() <= printable.width() && drawing.height() <= printable.height())
        return;
    this->labelHeight = labelHeight;
    area.rheight() -= labelHeight;
    // A page must still move the drawing on, however small it is.
    const qreal overlapAcross = std::min(overlap, area.width() / 2);
    const qreal overlapDown = std::min(overlap, area.height() / 2);
    step = QSizeF(area.width() - overlapAcross, area.height() - overlapDown);
    columns = PagesAlong(drawing.width(), area.width(), overlapAcross);
    rows = PagesAlong(drawing.height(), area.height(), overlapDown);
}

QRectF PageTiler::Source(int index) const
{
    const int row = index / columns;
    const int column = index % columns;
    const QRectF page(drawing.topLeft() + QPointF(column * step.width(), row * step.height()), area);
    return page & drawing;
}

QRectF PageTiler::LabelRect() const
{
    if (Count() == 1)
        return QRectF();
    return QRectF(0, printable.height() - labelHeight, printable.width(), labelHeight);
}

QString PageTiler::Label(int index) const
{
    if (Count() == 1)
        return QString();
    return QCoreApplication::translate("PrintDialog", "row %1, column %2 of %3 × %4")
        .arg(index / columns + 1)
        .arg(index % columns + 1)
        .arg(rows)
        .arg(columns);
}
