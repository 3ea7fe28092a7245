/*
 * Declares a dialog with a static RunAddPlayer entry point that takes a parent widget and the
 * controller.
 */
#ifndef EDITPLAYERDIALOG_H
#define EDITPLAYERDIALOG_H

#include <QDialog>

class Controller;
class MainWindow;

class EditPlayerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditPlayerDialog(QWidget *parent);

    static void RunAddPlayer(QWidget *parent, Controller &controller);
};

#endif
