#include "printdialog.h"

PrintDialog::PrintDialog(QWidget *parent) : QDialog(parent) {}

void PrintDialog::RunPrint(MainWindow *) {}
