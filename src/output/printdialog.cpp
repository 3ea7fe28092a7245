/*
 * Runs the Print command through a dialog offering the system's printers, the views to print, the
 * copy count and how the bracket takes the paper. RunPrint fills the printer list before the
 * dialog is shown and gives up with a message when there is none. When the dialog is accepted, it
 * stores the bracket layout and expands the chosen views into one flat list, one run per copy.
 * That list goes to PagedViews on a printer at screen resolution.
 */
#include "output/printdialog.h"

#include <QCoreApplication>
#include <QPrinter>

#include "files/prompt.h"
#include "model/settingsstore.h"

namespace {

// Whether the bracket was last printed across pages rather than on one.
const char AcrossPagesKey[] = "print_across_pages";

// Copies are made by printing the whole set again, so that they come out
// collated on any printer.
QList<DocumentView> ViewsToPrint(bool printMatches, bool printOrders, bool printResults, int copies)
{
    QList<DocumentView> set;
    if (printMatches)
        set.append(DocumentView::Brackets);
    if (printOrders)
        set.append(DocumentView::Order);
    if (printResults)
        set.append(DocumentView::Result);
    QList<DocumentView> views;
    // Example: brackets and results with 2 copies give Brackets, Result, Brackets, Result; no view
    // checked gives an empty list whatever the copy count.
    for (int copy = 0; copy < copies; ++copy)
        views.append(set);
    return views;
}

} // namespace

PrintDialog::PrintDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // Fit to page stays chosen unless the bracket was last printed across pages.
    if (SettingsStore().value(QLatin1String(AcrossPagesKey), false).toBool())
        radioButtonAcrossPages->setChecked(true);
}

bool PrintDialog::FillPrinters()
{
    printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        return false;
    int selected = 0;
    for (int i = 0; i < printers.size(); ++i) {
        comboBoxPrinter->addItem(printers.at(i).printerName());
        // The default printer is preselected; when none is marked default, the first one is.
        if (printers.at(i).isDefault())
            selected = i;
    }
    comboBoxPrinter->setCurrentIndex(selected);
    return true;
}

void PrintDialog::GetPrintOptions(QPrinterInfo &printer, bool &printMatches, bool &printOrders,
                                  bool &printResults, int &copies) const
{
    // QList::value returns a default QPrinterInfo when the combo box has no valid current index.
    printer = printers.value(comboBoxPrinter->currentIndex());
    printMatches = checkBoxMatch->isChecked();
    printOrders = checkBoxOrder->isChecked();
    printResults = checkBoxResult->isChecked();
    copies = spinBoxCopies->value();
}

PagedViews::BracketLayout PrintDialog::GetBracketLayout() const
{
    return radioButtonAcrossPages->isChecked() ? PagedViews::BracketLayout::AcrossPages
                                               : PagedViews::BracketLayout::FitToPage;
}

void PrintDialog::RunPrint(const DocumentOutput &output)
{
    PrintDialog dialog(output.parent);
    if (!dialog.FillPrinters()) {
        Prompt::Critical(output.parent, QCoreApplication::translate(
                                            "MainWindow", "Could not print document. Please check whether the printer is accessable."));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog stores the layout, so a cancelled one keeps the last choice.
    SettingsStore().setValue(QLatin1String(AcrossPagesKey), dialog.radioButtonAcrossPages->isChecked());

    QPrinterInfo printer;
    bool printMatches = false;
    bool printOrders = false;
    bool printResults = false;
    int copies = 1;
    dialog.GetPrintOptions(printer, printMatches, printOrders, printResults, copies);
    const QList<DocumentView> views = ViewsToPrint(printMatches, printOrders, printResults, copies);
    // Nothing is printed when no view is checked, since PagedViews::Paint needs at least one view.
    if (views.isEmpty())
        return;
    QPrinter device(printer, QPrinter::ScreenResolution);
    PagedViews(output, dialog.GetBracketLayout()).Paint(device, views);
}
