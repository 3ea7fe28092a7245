#ifndef EXPORTFILEDIALOG_H
#define EXPORTFILEDIALOG_H

#include <QDialog>

#include "output/documentoutput.h"
#include "ui_exportfiledialog.h"

// Asks for the folder, the format and the views of an export. The choice of
// format and views is remembered from one export to the next; the folder is not.
class ExportFileDialog : public QDialog, public Ui_ExportFileDialog
{
    Q_OBJECT
public:
    explicit ExportFileDialog(QWidget *parent);
    ~ExportFileDialog() override;

    QString GetExportPath() const;
    // The format buttons in their order (image, text, PDF, SVG) and the index
    // of the checked one.
    QList<QRadioButton *> FormatButtons() const;
    int ChosenFormat() const;
    // The view boxes in the order of DocumentView.
    QList<QCheckBox *> ViewBoxes() const;

    // The Export command: asks, then writes one file per chosen view into the
    // chosen folder, named after the current document.
    static void RunExport(const DocumentOutput &output);

public slots:
    void DoSelectExportPath();
};

#endif // EXPORTFILEDIALOG_H
