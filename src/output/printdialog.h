#ifndef PRINTDIALOG_H
#define PRINTDIALOG_H

#include <QDialog>
#include <QList>
#include <QPrinterInfo>

#include "output/documentoutput.h"
#include "output/pagedviews.h"
#include "ui_printdialog.h"

// Asks for the printer, the views to print, how the bracket takes the paper
// and the number of copies.
class PrintDialog : public QDialog, public Ui_PrintDialog
{
    Q_OBJECT
public:
    explicit PrintDialog(QWidget *parent);

    // Lists the installed printers with the default one selected; false when
    // there is none.
    bool FillPrinters();
    void GetPrintOptions(QPrinterInfo &printer, bool &printMatches, bool &printOrders,
                         bool &printResults, int &copies) const;
    PagedViews::BracketLayout GetBracketLayout() const;

    // The Print command: asks, then prints the chosen views as one job.
    static void RunPrint(const DocumentOutput &output);

    QList<QPrinterInfo> printers;
};

#endif // PRINTDIALOG_H
