#ifndef PAGEDVIEWS_H
#define PAGEDVIEWS_H

#include <QList>
#include <QPageLayout>

#include "output/documentoutput.h"

class QPagedPaintDevice;
class QPainter;
class QRectF;

// Paints a document's views onto a paged device, a printer or a PDF file:
// each view from a new page turned the way that view needs.
class PagedViews
{
public:
    // How the bracket takes the paper: scaled down onto one page, or at full
    // size over as many pages as it needs.
    enum class BracketLayout { FitToPage, AcrossPages };

    PagedViews(const DocumentOutput &output, BracketLayout layout);

    // Opens a painter on the device, paints the views (at least one) in turn
    // and ends it; false when the device could not be painted on.
    bool Paint(QPagedPaintDevice &device, const QList<DocumentView> &views) const;

    // The sheets the bracket takes across pages on that device, blank ones
    // included; cheap to ask, however large the bracket.
    qint64 BracketSheets(const QPagedPaintDevice &device) const;

private:
    QPageLayout::Orientation OrientationOf(DocumentView view, const QPagedPaintDevice &device) const;
    // Each starts on the device's current page, in its current orientation.
    void PaintView(QPainter &painter, QPagedPaintDevice &device, DocumentView view) const;
    void FitBracket(QPainter &painter, const QPagedPaintDevice &device, const QRectF &bracket) const;
    void TileBracket(QPainter &painter, QPagedPaintDevice &device, const QRectF &bracket) const;

    DocumentOutput output;
    BracketLayout layout;
};

#endif // PAGEDVIEWS_H
