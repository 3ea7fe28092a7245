#include "output/documentexport.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include <iterator>

#include "app/controller.h"
#include "files/bulkprogress.h"
#include "files/checkedsavefile.h"
#include "output/bracketimage.h"
#include "output/exportlimits.h"
#include "output/pdfexport.h"
#include "output/stripimage.h"
#include "output/svgexport.h"
#include "output/textexport.h"

namespace DocumentExport {

namespace {

// The bracket is rendered from the scene, not grabbed from the view, so the
// image is the same whatever the view shows: one pixel per scene unit. It
// can be far taller than any image that fits in memory, so it is drawn and
// encoded a strip at a time; Cancel in the progress dialog stops it and
// leaves no file.
bool SaveBracketImage(const DocumentOutput &output, const QString &fileName, ExportFailure *failure)
{
    const QRectF bracket = output.controller.BracketRect();
    const QString tooLarge = ExportLimits::PictureTooLarge(bracket.size());
    if (!tooLarge.isEmpty()) {
        failure->reason = tooLarge;
        return false;
    }
    const BracketImage image(&output.scene, bracket);
    CheckedSaveFile file(fileName);
    if (!file.Open()) {
        failure->reason = file.errorString();
        return false;
    }
    BulkProgress progress(output.controller, image.Size().height(),
                          QCoreApplication::translate("ExportFileDialog", "Writing the bracket picture %1...")
                              .arg(QDir::toNativeSeparators(fileName)));
    bool cancelled = false;
    const bool written = image.Write(&file, [&progress, &cancelled](int rows) {
        cancelled = !progress.Step(rows);
        return !cancelled;
    });
    if (file.Commit(written))
        return true;
    if (cancelled)
        failure->cancelled = true;
    else
        failure->reason = file.errorString();
    return false;
}

// The tables size themselves to hold every row, so the whole widget is the
// whole table; its own background covers each strip. A table of thousands
// of rows is as tall as a bracket, so it is drawn and encoded a strip at a
// time too.
bool SaveWidgetImage(QWidget *widget, const QString &fileName, ExportFailure *failure)
{
    const QString tooLarge = ExportLimits::PictureTooLarge(widget->size());
    if (!tooLarge.isEmpty()) {
        failure->reason = tooLarge;
        return false;
    }
    const StripImage image(widget->size(), [widget](QPainter &painter, int top, int rows) {
        widget->render(&painter, QPoint(0, 0), QRegion(0, top, widget->width(), rows),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    CheckedSaveFile file(fileName);
    if (!file.Open()) {
        failure->reason = file.errorString();
        return false;
    }
    if (file.Commit(image.Write(&file)))
        return true;
    failure->reason = file.errorString();
    return false;
}

bool SaveImage(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure)
{
    if (view == DocumentView::Brackets)
        return SaveBracketImage(output, fileName, failure);
    return SaveWidgetImage(output.TableOf(view), fileName, failure);
}

bool SaveText(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure)
{
    Controller &controller = output.controller;
    switch (view) {
    case DocumentView::Brackets:
        return TextExport::Brackets(controller, fileName, &failure->reason);
    case DocumentView::Order:
        return TextExport::Order(controller, fileName, &failure->reason);
    case DocumentView::Result:
        return TextExport::Result(controller, fileName, &failure->reason);
    }
    return false;
}

struct FormatInfo
{
    Format format;
    const char *storedName;
    const char *extension;
    bool (*save)(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure);
};

const FormatInfo Formats[] = {
    {Format::Image, "image", ".png", SaveImage},
    {Format::Text, "text", ".txt", SaveText},
    {Format::Pdf, "pdf", ".pdf", PdfExport::Save},
    {Format::Svg, "svg", ".svg", SvgExport::Save},
};
static_assert(std::size(Formats) == FormatCount);

const FormatInfo &InfoOf(Format format)
{
    const FormatInfo &info = Formats[int(format)];
    Q_ASSERT(info.format == format);
    return info;
}
// Each view's failure, in the order of the formats.
struct ViewInfo
{
    DocumentView view;
    const char *suffix;
    const char *errors[4];
};

const ViewInfo Views[] = {
    {DocumentView::Brackets, "_b",
     {QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets image."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets text."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets PDF."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets SVG.")}},
    {DocumentView::Order, "_o",
     {QT_TRANSLATE_NOOP("MainWindow", "Error when export order table image."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export order table text."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export order table PDF."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export order table SVG.")}},
    {DocumentView::Result, "_r",
     {QT_TRANSLATE_NOOP("MainWindow", "Error when export result table image."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export result table text."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export result table PDF."),
      QT_TRANSLATE_NOOP("MainWindow", "Error when export result table SVG.")}},
};


const ViewInfo &InfoOf(DocumentView view)
{
    const ViewInfo &info = Views[int(view)];
    Q_ASSERT(info.view == view);
    return info;
}

} // namespace

const char *StoredName(Format format)
{
    return InfoOf(format).storedName;
}

QString Extension(Format format)
{
    return QLatin1String(InfoOf(format).extension);
}

QString ViewSuffix(DocumentView view)
{
    return QLatin1String(InfoOf(view).suffix);
}

QString ErrorText(Format format, DocumentView view)
{
    return QCoreApplication::translate("MainWindow", InfoOf(view).errors[int(format)]);
}

bool Save(const DocumentOutput &output, Format format, DocumentView view, const QString &fileName,
          ExportFailure *failure)
{
    return InfoOf(format).save(output, view, fileName, failure);
}

} // namespace DocumentExport
