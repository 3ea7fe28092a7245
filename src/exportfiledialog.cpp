/*
 * Holds the export dialog and the export itself. In the dialog the user picks a folder, image or
 * text format, and any of the bracket, order table and result table. The format and the three
 * boxes persist in the settings store between runs. RunExport shows the dialog modally, creates
 * the folder if needed, and writes each checked part as the document's base name plus _b, _o or
 * _r, with .png or .txt. A part that fails shows its own error, and the remaining parts are still
 * tried. Images are painted into pixmaps and written through CheckedSaveFile.
 */
#include "exportfiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include "checkedsavefile.h"
#include "controller.h"
#include "mainwindow.h"
#include "ordertable.h"
#include "prompt.h"
#include "resulttable.h"
#include "settingsstore.h"

namespace {

// Holds "image" or "text".
const char FormatKey[] = "export_format";
const char BracketsKey[] = "export_brackets";
const char OrderKey[] = "export_orderlist";
const char ResultKey[] = "export_resultlist";

// Only a stored true checks a box; anything else the store may hold does not.
bool StoredTrue(const QSettings &settings, const char *key)
{
    // A missing key reads as true, so each box starts checked. A value that comes back as text
    // counts only when it is exactly "true".
    const QVariant value = settings.value(QLatin1String(key), true);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString() == QLatin1String("true");
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void ShowError(MainWindow *window, const char *message)
{
    // The message is a source text marked with QT_TRANSLATE_NOOP in the "MainWindow" context and
    // is translated only here, so the two contexts must match.
    Prompt::Critical(window, QCoreApplication::translate("MainWindow", message));
}

bool SavePng(const QPixmap &pixmap, const QString &fileName)
{
    CheckedSaveFile file(fileName);
    if (!file.Open())
        return false;
    // Commit is told whether the PNG encoding succeeded, so a failed open or a failed encode gives
    // false.
    return file.Commit(pixmap.save(&file, "PNG"));
}

// The bracket is rendered from the scene, not grabbed from the view, so the
// image is the same whatever the view shows: one pixel per scene unit.
bool SaveBracketImage(MainWindow *window, const QString &fileName)
{
    const QRectF source = window->controller->BracketRect();
    // Scene units are truncated to whole pixels. An empty bracket rect gives a null pixmap and the
    // export fails.
    QPixmap pixmap(int(source.width()), int(source.height()));
    if (pixmap.isNull())
        return false;
    // A new pixmap's contents are undefined, so it is filled white before painting.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The target rect has the source's size, so the aspect-ratio rule never scales the bracket.
    window->scene->render(&painter, QRectF(pixmap.rect()), source, Qt::KeepAspectRatio);
    painter.end();
    return SavePng(pixmap, fileName);
}

// The tables size themselves to hold every row, so the whole widget is the
// whole table; its own background covers the pixmap.
bool SaveWidgetImage(QWidget *widget, const QString &fileName)
{
    QPixmap pixmap(widget->size());
    if (pixmap.isNull())
        return false;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty QRegion means the whole widget.
    widget->render(&painter, QPoint(0, 0), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return SavePng(pixmap, fileName);
}

// A base path of "/x/cup" writes "/x/cup_b.png", "/x/cup_o.png" and "/x/cup_r.png".
void ExportImages(MainWindow *window, const ExportFileDialog &dialog, const QString &basePath)
{
    if (dialog.chk1->isChecked()
        && !SaveBracketImage(window, basePath + QStringLiteral("_b.png")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets image."));
    if (dialog.chk2->isChecked()
        && !SaveWidgetImage(window->orderTable, basePath + QStringLiteral("_o.png")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export order table image."));
    if (dialog.chk3->isChecked()
        && !SaveWidgetImage(window->resultTable, basePath + QStringLiteral("_r.png")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export result table image."));
}

// Each text file comes from the controller's own exporter, and each failure is reported
// separately.
void ExportTexts(MainWindow *window, const ExportFileDialog &dialog, const QString &basePath)
{
    Controller *controller = window->controller;
    if (dialog.chk1->isChecked()
        && !controller->ExportBracketsText(basePath + QStringLiteral("_b.txt")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export brackets text."));
    if (dialog.chk2->isChecked()
        && !controller->ExportOrderText(basePath + QStringLiteral("_o.txt")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export order table text."));
    if (dialog.chk3->isChecked()
        && !controller->ExportResultText(basePath + QStringLiteral("_r.txt")))
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when export result table text."));
}

} // namespace

ExportFileDialog::ExportFileDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(btn1, &QToolButton::clicked, this, &ExportFileDialog::DoSelectExportPath);
    // The folder is not stored; each dialog starts in the documents folder.
    edt1->setText(DocumentsFolder());

    const QSettings settings = SettingsStore();
    // Any stored value other than "text" selects images.
    if (settings.value(QLatin1String(FormatKey), QStringLiteral("image")).toString() == QLatin1String("text"))
        rdo2->setChecked(true);
    else
        rdo1->setChecked(true);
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
                      rdo1->isChecked() ? QStringLiteral("image") : QStringLiteral("text"));
    settings.setValue(QLatin1String(BracketsKey), chk1->isChecked());
    settings.setValue(QLatin1String(OrderKey), chk2->isChecked());
    settings.setValue(QLatin1String(ResultKey), chk3->isChecked());
}

QString ExportFileDialog::GetExportPath() const
{
    return edt1->text();
}

void ExportFileDialog::DoSelectExportPath()
{
    // An empty answer means the picker was cancelled, and the current path stays.
    const QString folder = Prompt::ExistingDirectory(this, edt1->text());
    if (!folder.isEmpty())
        edt1->setText(folder);
}

void ExportFileDialog::RunExport(MainWindow *window)
{
    // On the stack, so the destructor stores the choices on every return, including a rejected
    // dialog.
    ExportFileDialog dialog(window);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // An empty path is the current directory, as QDir takes it.
    const QDir folder(dialog.GetExportPath());
    // mkpath(".") creates the folder itself together with any missing parents.
    if (!folder.exists() && !folder.mkpath(QStringLiteral("."))) {
        ShowError(window, QT_TRANSLATE_NOOP("MainWindow", "Error when create export path."));
        return;
    }
    // baseName stops at the first dot: "cup.final.lmr" gives "cup".
    const QString baseName = QFileInfo(window->fileOpenUtility->FileName()).baseName();
    const QString basePath = folder.path() + QLatin1Char('/') + baseName;

    // Anything but the text option exports images.
    if (!dialog.rdo2->isChecked())
        ExportImages(window, dialog, basePath);
    else
        ExportTexts(window, dialog, basePath);
}
