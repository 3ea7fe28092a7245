/*
 * Declares BatchAddPlayerDialog, a QDialog whose static RunBatchAdd takes a parent widget and a
 * Controller.
 */
#ifndef BATCHADDPLAYERDIALOG_H
#define BATCHADDPLAYERDIALOG_H

#include <QDialog>

class Controller;
class MainWindow;

class BatchAddPlayerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BatchAddPlayerDialog(QWidget *parent);

    static void RunBatchAdd(QWidget *parent, Controller &controller);
};

#endif
