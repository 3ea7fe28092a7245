#include "exportfiledialog.h"

ExportFileDialog::ExportFileDialog(QWidget *parent) : QDialog(parent) {}

void ExportFileDialog::RunExport(MainWindow *) {}
