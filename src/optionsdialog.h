/*
 * Declares the options dialog, a QDialog always made with a parent widget.
 */
#ifndef OPTIONSDIALOG_H
#define OPTIONSDIALOG_H

#include <QDialog>

class Controller;
class MainWindow;

class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OptionsDialog(QWidget *parent);

};

#endif
