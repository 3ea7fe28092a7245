#include "optionsdialog.h"

// Builds the dialog under its parent; the constructor adds no widgets.
OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent) {}


