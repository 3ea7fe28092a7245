#include "output/svgexport.h"

#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>

#include "app/controller.h"
#include "files/checkedsavefile.h"
#include "scene/selectionhidden.h"
#include "tables/ordertable.h"

namespace SvgExport {

// One unit of the picture is one scene unit or one pixel of a table, as in
// the PNG pictures. Its resolution is that of the screen the names were laid
// out on, as a table shown there reports it, so that the text written in
// points takes the room it was given.
bool Write(const DocumentOutput &output, DocumentView view, QIODevice *device, const QString &title)
{
    const QRectF bracket = output.controller.BracketRect();
    QWidget *table = view == DocumentView::Brackets ? nullptr : output.TableOf(view);
    const QSizeF size = table ? QSizeF(table->size()) : bracket.size();

    QSvgGenerator generator;
    generator.setOutputDevice(device);
    generator.setResolution(output.orderTable.logicalDpiY());
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    generator.setTitle(title);

    QPainter painter;
    if (!painter.begin(&generator))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const SelectionHidden plain(&output.scene);
    if (table)
        table->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    else
        output.scene.render(&painter, QRectF(QPointF(0, 0), size), bracket, Qt::IgnoreAspectRatio);
    return painter.end();
}

bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure)
{
    CheckedSaveFile file(fileName);
    if (!file.Open()) {
        failure->reason = file.errorString();
        return false;
    }
    if (file.Commit(Write(output, view, &file, QFileInfo(fileName).completeBaseName())))
        return true;
    failure->reason = file.errorString();
    return false;
}

} // namespace SvgExport
