/*
 * Declares the print dialog, whose static RunPrint asks for choices and prints.
 */
#ifndef PRINTDIALOG_H
#define PRINTDIALOG_H

#include <QDialog>

class Controller;
class MainWindow;

class PrintDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintDialog(QWidget *parent);

    static void RunPrint(MainWindow *window);
};

#endif
