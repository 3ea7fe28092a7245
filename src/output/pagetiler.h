#ifndef PAGETILER_H
#define PAGETILER_H

#include <QRectF>
#include <QSizeF>
#include <QString>

// Cuts a drawing printed at full size into pages, so that the sheets can be
// taped together: neighbouring pages repeat a strip of each other's edge, and
// each page carries a label with its place in a strip of its own at the foot
// of the printable area, clear of the drawing. A drawing that fits one page
// takes the whole printable area and no label: one sheet needs no taping.
// All lengths are in device pixels, one per unit of the drawing.
class PageTiler
{
public:
    // What neighbouring pages repeat of each other, and the height of the
    // label's strip, on paper.
    static constexpr qreal OverlapMillimetres = 6;
    static constexpr qreal LabelMillimetres = 8;

    PageTiler(const QRectF &drawing, const QSizeF &printable, qreal overlap, qreal labelHeight);

    int Rows() const { return rows; }
    int Columns() const { return columns; }
    int Count() const { return rows * columns; }

    // The part of the drawing on page `index` (left to right, then top to
    // bottom); it goes at the top left of the printable area.
    QRectF Source(int index) const;
    // The label's place in the printable area, and its text; both empty when
    // one page holds the whole drawing.
    QRectF LabelRect() const;
    QString Label(int index) const;

private:
    QRectF drawing;
    QSizeF printable;
    QSizeF area;
    QSizeF step;
    qreal labelHeight = 0;
    int rows = 1;
    int columns = 1;
};

#endif // PAGETILER_H
