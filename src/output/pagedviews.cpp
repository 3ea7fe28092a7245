#include "output/pagedviews.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <QPainter>

#include "app/controller.h"
#include "output/pagetiler.h"
#include "scene/band.h"
#include "scene/selectionhidden.h"
#include "tables/ordertable.h"
#include "tables/resulttable.h"

#include <algorithm>

namespace {

// Where the painter draws on a page of that orientation, in device pixels;
// the painter's origin is its top left corner.
QRectF PrintableRect(const QPagedPaintDevice &device, QPageLayout::Orientation orientation)
{
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(orientation);
    return layout.paintRectPixels(device.logicalDpiY());
}

PageTiler TilerFor(const QRectF &bracket, const QPagedPaintDevice &device, QPageLayout::Orientation orientation)
{
    const qreal pixelsPerMillimetre = device.logicalDpiY() / 25.4;
    return PageTiler(bracket, PrintableRect(device, orientation).size(),
                     PageTiler::OverlapMillimetres * pixelsPerMillimetre,
                     PageTiler::LabelMillimetres * pixelsPerMillimetre);
}

// Whether anything of the bracket is drawn in that part of the scene: an
// item that paints whose shape reaches in. Groups only gather their parts,
// and a band only its rows' items (it is not marked as drawing nothing,
// since the scene then stops skipping its items as a whole when painting).
bool DrawsIn(const QGraphicsScene &scene, const QRectF &part)
{
    const QList<QGraphicsItem *> items = scene.items(part, Qt::IntersectsItemShape, Qt::AscendingOrder);
    return std::any_of(items.cbegin(), items.cend(), [](const QGraphicsItem *item) {
        return item->isVisible() && !(item->flags() & QGraphicsItem::ItemHasNoContents) && item->type() != Band::Type;
    });
}

} // namespace

PagedViews::PagedViews(const DocumentOutput &output, BracketLayout layout) : output(output), layout(layout)
{
}

// A page takes the orientation set before it starts, so each view's
// orientation is set ahead of its first page (the first view's ahead of the
// painter, which starts the first page).
bool PagedViews::Paint(QPagedPaintDevice &device, const QList<DocumentView> &views) const
{
    device.setPageOrientation(OrientationOf(views.first(), device));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < views.size(); ++i) {
        if (i > 0) {
            device.setPageOrientation(OrientationOf(views.at(i), device));
            device.newPage();
        }
        PaintView(painter, device, views.at(i));
    }
    return painter.end();
}

// The tables run down portrait pages. The bracket on one page goes landscape
// unless it is taller than wide; across pages it takes the orientation that
// needs fewer sheets, and that same rule when both need as many.
QPageLayout::Orientation PagedViews::OrientationOf(DocumentView view, const QPagedPaintDevice &device) const
{
    if (view != DocumentView::Brackets)
        return QPageLayout::Portrait;
    const QRectF bracket = output.controller.BracketRect();
    if (layout == BracketLayout::AcrossPages) {
        const int portrait = TilerFor(bracket, device, QPageLayout::Portrait).Count();
        const int landscape = TilerFor(bracket, device, QPageLayout::Landscape).Count();
        if (portrait != landscape)
            return portrait < landscape ? QPageLayout::Portrait : QPageLayout::Landscape;
    }
    return bracket.width() >= bracket.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

void PagedViews::PaintView(QPainter &painter, QPagedPaintDevice &device, DocumentView view) const
{
    switch (view) {
    case DocumentView::Brackets: {
        const QRectF bracket = output.controller.BracketRect();
        if (layout == BracketLayout::AcrossPages)
            TileBracket(painter, device, bracket);
        else
            FitBracket(painter, device, bracket);
        break;
    }
    case DocumentView::Order:
        output.orderTable.Print(&painter, &device);
        break;
    case DocumentView::Result:
        output.resultTable.Print(&painter, &device);
        break;
    }
}

// At its natural size when it fits, otherwise scaled down to the printable
// area with its proportions kept.
void PagedViews::FitBracket(QPainter &painter, const QPagedPaintDevice &device, const QRectF &bracket) const
{
    QRectF target(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiY()).size());
    if (bracket.width() < target.width() && bracket.height() < target.height())
        target.setSize(bracket.size());
    painter.setRenderHint(QPainter::Antialiasing);
    const SelectionHidden plain(&output.scene);
    output.scene.render(&painter, target, bracket, Qt::KeepAspectRatio);
}

qint64 PagedViews::BracketSheets(const QPagedPaintDevice &device) const
{
    const QRectF bracket = output.controller.BracketRect();
    return TilerFor(bracket, device, OrientationOf(DocumentView::Brackets, device)).Count();
}

// Sheets on which nothing of the bracket would be drawn are left out; the
// labels of the others still give their places in the whole grid.
void PagedViews::TileBracket(QPainter &painter, QPagedPaintDevice &device, const QRectF &bracket) const
{
    const PageTiler tiler = TilerFor(bracket, device, device.pageLayout().orientation());
    painter.setRenderHint(QPainter::Antialiasing);
    const SelectionHidden plain(&output.scene);
    bool first = true;
    for (int i = 0; i < tiler.Count(); ++i) {
        const QRectF source = tiler.Source(i);
        if (tiler.Count() > 1 && !DrawsIn(output.scene, source))
            continue;
        if (!first)
            device.newPage();
        first = false;
        output.scene.render(&painter, QRectF(QPointF(0, 0), source.size()), source, Qt::KeepAspectRatio);
        // The tables leave their own pens on the painter.
        painter.setPen(Qt::black);
        painter.drawText(tiler.LabelRect(), Qt::AlignCenter, tiler.Label(i));
    }
}
