/*
 * Gives BatchAddPlayerDialog its constructor, handing the parent to QDialog.
 */
#include "batchaddplayerdialog.h"

BatchAddPlayerDialog::BatchAddPlayerDialog(QWidget *parent) : QDialog(parent) {}

void BatchAddPlayerDialog::RunBatchAdd(QWidget *, Controller &) {}
