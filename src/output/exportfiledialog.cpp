#include "output/exportfiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "app/controller.h"
#include "files/bulkprogress.h"
#include "files/checkedsavefile.h"
#include "files/prompt.h"
#include "model/settingsstore.h"
#include "output/bracketimage.h"
#include "output/exportlimits.h"
#include "output/pdfexport.h"
#include "output/stripimage.h"
#include "output/svgexport.h"
#include "output/textexport.h"

namespace {

const char FormatKey[] = "export_format";
const char BracketsKey[] = "export_brackets";
const char OrderKey[] = "export_orderlist";
const char ResultKey[] = "export_resultlist";

// Only a stored true checks a box; anything else the store may hold does not.
bool StoredTrue(const QSettings &settings, const char *key)
{
    const QVariant value = settings.value(QLatin1String(key), true);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() == QLatin1String("true");
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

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

// The formats in the order of their buttons, with the names the settings
// store keeps for them.
enum class Format { Image, Text, Pdf, Svg };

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

// A folder typed as "~" or "~/..." is in the home folder, as in a shell.
QString ExpandedFolder(const QString &typed)
{
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    if (typed.startsWith(QLatin1String("~/")))
        return QDir::homePath() + typed.mid(1);
    return typed;
}

} // namespace

ExportFileDialog::ExportFileDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(btn1, &QToolButton::clicked, this, &ExportFileDialog::DoSelectExportPath);
    edt1->setText(DocumentsFolder());

    const QSettings settings = SettingsStore();
    const QString stored = settings.value(QLatin1String(FormatKey)).toString();
    FormatButtons().at(0)->setChecked(true);
    for (const FormatInfo &info : Formats) {
        if (stored == QLatin1String(info.storedName))
            FormatButtons().at(int(info.format))->setChecked(true);
    }
    chk1->setChecked(StoredTrue(settings, BracketsKey));
    chk2->setChecked(StoredTrue(settings, OrderKey));
    chk3->setChecked(StoredTrue(settings, ResultKey));
}

// Stored on every way out, Cancel included, so the next export starts from
// the same choices.
ExportFileDialog::~ExportFileDialog()
{
    QSettings settings = SettingsStore();
    settings.setValue(QLatin1String(FormatKey),
                      QLatin1String(Formats[ChosenFormat()].storedName));
    settings.setValue(QLatin1String(BracketsKey), chk1->isChecked());
    settings.setValue(QLatin1String(OrderKey), chk2->isChecked());
    settings.setValue(QLatin1String(ResultKey), chk3->isChecked());
}

QList<QRadioButton *> ExportFileDialog::FormatButtons() const
{
    return {rdo1, rdo2, rdo3, rdo4};
}

int ExportFileDialog::ChosenFormat() const
{
    const QList<QRadioButton *> buttons = FormatButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->isChecked())
            return i;
    }
    return 0;
}

QList<QCheckBox *> ExportFileDialog::ViewBoxes() const
{
    return {chk1, chk2, chk3};
}

QString ExportFileDialog::GetExportPath() const
{
    return edt1->text();
}

void ExportFileDialog::DoSelectExportPath()
{
    const QString folder = Prompt::ExistingDirectory(this, edt1->text());
    if (!folder.isEmpty())
        edt1->setText(folder);
}

void ExportFileDialog::RunExport(const DocumentOutput &output)
{
    ExportFileDialog dialog(output.parent);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // An empty path is the current directory, as QDir takes it.
    const QDir folder(ExpandedFolder(dialog.GetExportPath()));
    if (!folder.exists()) {
        // QDir::mkpath() keeps the system's reason to itself.
        std::error_code refused;
        std::filesystem::create_directories(QFile::encodeName(folder.path()).toStdString(), refused);
        if (refused) {
            Prompt::FileError(output.parent, QCoreApplication::translate("MainWindow", "Error when create export path."),
                              folder.path(), QString::fromLocal8Bit(refused.message()));
            return;
        }
    }
    // Only the extension goes: dated names such as "Cup 2024.05.12" keep
    // their dots, so that their exports do not overwrite each other.
    const QString baseName = QFileInfo(output.fileName).completeBaseName();
    const QString basePath = folder.path() + QLatin1Char('/') + baseName;

    const FormatInfo &format = Formats[dialog.ChosenFormat()];
    for (const ViewInfo &info : Views) {
        if (!dialog.ViewBoxes().at(int(info.view))->isChecked())
            continue;
        const QString fileName = basePath + QLatin1String(info.suffix) + QLatin1String(format.extension);
        ExportFailure failure;
        if (format.save(output, info.view, fileName, &failure))
            continue;
        // Cancel stops the whole export.
        if (failure.cancelled)
            return;
        Prompt::FileError(output.parent, QCoreApplication::translate("MainWindow", info.errors[int(format.format)]),
                          fileName, failure.reason);
    }
}
