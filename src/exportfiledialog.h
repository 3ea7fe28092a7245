/*
 * Declares the export dialog, whose static RunExport shows it over the main window and writes the
 * chosen files.
 */
#ifndef EXPORTFILEDIALOG_H
#define EXPORTFILEDIALOG_H

#include <QDialog>

class Controller;
class MainWindow;

class ExportFileDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExportFileDialog(QWidget *parent);

    static void RunExport(MainWindow *window);
};

#endif
