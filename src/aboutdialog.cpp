/*
 * Constructs an about dialog that only hands its parent to QDialog.
 */
#include "aboutdialog.h"

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {}
