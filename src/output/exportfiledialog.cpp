/*
 * Runs the Export command through a dialog whose format and view choices are read from the
 * settings store when it opens and written back when it is destroyed. RunExport shows the dialog
 * modally and turns the typed folder into a directory, creating it when missing. It then writes
 * one file per checked view through DocumentExport. A failed view is reported and the next one is
 * still tried, while a cancel stops the whole export.
 */
#include "output/exportfiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

#include "files/prompt.h"
#include "model/settingsstore.h"
#include "output/documentexport.h"

namespace {

const char FormatKey[] = "export_format";
const char BracketsKey[] = "export_brackets";
const char OrderKey[] = "export_orderlist";
const char ResultKey[] = "export_resultlist";

// Only a stored true checks a box; anything else the store may hold does not.
bool StoredTrue(const QSettings &settings, const char *key)
{
    // A missing key reads as true, so every box starts checked until a choice is stored; a value
    // read back as text counts only when it is exactly "true".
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

// A folder typed as "~" or "~/..." is in the home folder, as in a shell.
QString ExpandedFolder(const QString &typed)
{
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) keeps the slash, so "~/exports" becomes the home path followed by "/exports"; a form
    // such as "~name" is left as typed.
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
    // The first format is checked before the loop, so no stored name, or one that matches no
    // format, leaves it chosen.
    FormatButtons().at(0)->setChecked(true);
    for (int format = 0; format < DocumentExport::FormatCount; ++format) {
        if (stored == QLatin1String(DocumentExport::StoredName(DocumentExport::Format(format))))
            FormatButtons().at(format)->setChecked(true);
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
                      QLatin1String(DocumentExport::StoredName(DocumentExport::Format(ChosenFormat()))));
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
    // With no button checked the first format is chosen, as the constructor does.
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
    // An empty answer keeps the folder already typed.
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
        // The path goes through QFile::encodeName so the standard library gets it in the local
        // 8-bit encoding, and the error_code overload reports failure instead of throwing.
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
    // Example: a document "Cup 2024.05.12.xyz" and the folder "/out" give "/out/Cup 2024.05.12",
    // to which each view adds its suffix and the format's extension.
    const QString basePath = folder.path() + QLatin1Char('/') + baseName;

    const auto format = DocumentExport::Format(dialog.ChosenFormat());
    for (const DocumentView view : {DocumentView::Brackets, DocumentView::Order, DocumentView::Result}) {
        // int(view) indexes the boxes, so the order of DocumentView must match that of chk1, chk2
        // and chk3.
        if (!dialog.ViewBoxes().at(int(view))->isChecked())
            continue;
        const QString fileName = basePath + DocumentExport::ViewSuffix(view) + DocumentExport::Extension(format);
        ExportFailure failure;
        if (DocumentExport::Save(output, format, view, fileName, &failure))
            continue;
        // Cancel stops the whole export.
        if (failure.cancelled)
            return;
        // Any other failure is reported, and the loop goes on to the next checked view.
        Prompt::FileError(output.parent, DocumentExport::ErrorText(format, view),
                          fileName, failure.reason);
    }
}
