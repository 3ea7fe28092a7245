/*
 * The constructor only hands its parent to QDialog, and RunAddPlayer does nothing.
 */
#include "editplayerdialog.h"

EditPlayerDialog::EditPlayerDialog(QWidget *parent) : QDialog(parent) {}

void EditPlayerDialog::RunAddPlayer(QWidget *, Controller &) {}
