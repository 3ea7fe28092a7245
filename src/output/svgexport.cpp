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
bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure)
{
    const QRectF bracket = output.controller.BracketRect();
    QWidget *table = view == DocumentView::Brackets ? nullptr : output.TableOf(view);
    const QSizeF size = table ? QSizeF(table->size()) : bracket.size();

    CheckedSaveFile file(fileName);
    if (!file.Open()) {
        failure->reason = file.errorString();
        return false;
    }
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setResolution(output.orderTable.logicalDpiY());
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    generator.setTitle(QFileInfo(fileName).completeBaseName());

    QPainter painter;
    if (!painter.begin(&generator)) {
        file.Commit(false);
        failure->reason = file.errorString();
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const SelectionHidden plain(&output.scene);
    if (table)
        table->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    else
        output.scene.render(&painter, QRectF(QPointF(0, 0), size), bracket, Qt::IgnoreAspectRatio);
    if (file.Commit(painter.end()))
        return true;
    failure->reason = file.errorString();
    return false;
}

} // namespace SvgExport
