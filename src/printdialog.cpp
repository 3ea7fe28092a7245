/*
 * Lets the user pick a printer, which views to print and how many copies, then prints them all in
 * one QPrinter job. RunPrint fills the dialog from the system's printers, runs it, reads the
 * choices through GetPrintOptions and expands them into a list of views, one set per copy.
 * PrintViews then gives each view its own page, with the orientation that view needs. With no
 * printers an error is shown and the dialog never opens; with no view ticked nothing is printed.
 */
#include "printdialog.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

#include "controller.h"
#include "mainwindow.h"
#include "ordertable.h"
#include "prompt.h"
#include "resulttable.h"

namespace {

enum class View { Brackets, Order, Result };

// Copies are made by printing the whole set again, so that they come out
// collated on any printer.
QList<View> ViewsToPrint(bool printMatches, bool printOrders, bool printResults, int copies)
{
    QList<View> set;
    if (printMatches)
        set.append(View::Brackets);
    if (printOrders)
        set.append(View::Order);
    if (printResults)
        set.append(View::Result);
    QList<View> views;
    // For example, bracket and result ticked with 2 copies give Brackets, Result, Brackets,
    // Result.
    for (int copy = 0; copy < copies; ++copy)
        views.append(set);
    return views;
}

QPageLayout::Orientation OrientationOf(View view, const QRectF &bracket)
{
    // A square or wider bracket goes landscape; a taller bracket, and both tables, go portrait.
    if (view == View::Brackets && bracket.width() >= bracket.height())
        return QPageLayout::Landscape;
    return QPageLayout::Portrait;
}

// The bracket takes one page: at its natural size when it fits, otherwise
// scaled down to the printable area with its proportions kept.
void PrintBrackets(MainWindow *window, QPainter &painter, QPrinter &printer, const QRectF &source)
{
    QRectF target(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    // The natural size is kept only when the bracket is smaller in both directions: a 500×300
    // bracket on a 700×1000 area prints at 500×300, while a 900×300 one is scaled to fit the area.
    if (source.width() < target.width() && source.height() < target.height())
        target.setSize(source.size());
    painter.setRenderHint(QPainter::Antialiasing);
    window->scene->render(&painter, target, source, Qt::KeepAspectRatio);
}

void PrintViews(MainWindow *window, const QPrinterInfo &printerInfo, const QList<View> &views)
{
    const QRectF bracket = window->controller->BracketRect();
    QPrinter printer(printerInfo, QPrinter::ScreenResolution);
    // A page takes the orientation set before it starts, so each view's
    // orientation is set ahead of its page (the first one ahead of the job).
    printer.setPageOrientation(OrientationOf(views.first(), bracket));
    QPainter painter;
    // When the printer cannot be opened, the job ends here with no message.
    if (!painter.begin(&printer))
        return;
    for (int i = 0; i < views.size(); ++i) {
        const View view = views.at(i);
        // begin() has already opened the first page, so newPage only comes between views.
        if (i > 0) {
            printer.setPageOrientation(OrientationOf(view, bracket));
            printer.newPage();
        }
        switch (view) {
        case View::Brackets:
            PrintBrackets(window, painter, printer, bracket);
            break;
        case View::Order:
            window->orderTable->Print(&painter, &printer);
            break;
        case View::Result:
            window->resultTable->Print(&painter, &printer);
            break;
        }
    }
    painter.end();
}

} // namespace

PrintDialog::PrintDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}

bool PrintDialog::FillPrinters()
{
    printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        return false;
    // Falls back to the first printer when none is marked default; with several marked, the last
    // one is chosen.
    int selected = 0;
    for (int i = 0; i < printers.size(); ++i) {
        comboBoxPrinter->addItem(printers.at(i).printerName());
        if (printers.at(i).isDefault())
            selected = i;
    }
    comboBoxPrinter->setCurrentIndex(selected);
    return true;
}

void PrintDialog::GetPrintOptions(QPrinterInfo &printer, bool &printMatches, bool &printOrders,
                                  bool &printResults, int &copies) const
{
    // value() gives an empty QPrinterInfo when the combo has no current index.
    printer = printers.value(comboBoxPrinter->currentIndex());
    printMatches = checkBoxMatch->isChecked();
    printOrders = checkBoxOrder->isChecked();
    printResults = checkBoxResult->isChecked();
    copies = spinBoxCopies->value();
}

void PrintDialog::RunPrint(MainWindow *window)
{
    PrintDialog dialog(window);
    if (!dialog.FillPrinters()) {
        Prompt::Critical(window, QCoreApplication::translate(
                                     "MainWindow", "Could not print document. Please check whether the printer is accessable."));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;

    QPrinterInfo printer;
    bool printMatches = false;
    bool printOrders = false;
    bool printResults = false;
    int copies = 1;
    dialog.GetPrintOptions(printer, printMatches, printOrders, printResults, copies);
    const QList<View> views = ViewsToPrint(printMatches, printOrders, printResults, copies);
    // Zero copies or no ticked box leave the list empty; checking here keeps views.first() in
    // PrintViews from reading an empty list.
    if (!views.isEmpty())
        PrintViews(window, printer, views);
}
