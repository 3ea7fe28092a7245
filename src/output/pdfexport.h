#ifndef PDFEXPORT_H
#define PDFEXPORT_H

#include <QString>

#include "output/documentview.h"
#include "output/exportfailure.h"

class MainWindow;

namespace PdfExport {

// Writes one view as a PDF document whose names stay text.
bool Save(MainWindow *window, DocumentView view, const QString &fileName, ExportFailure *failure);

} // namespace PdfExport

#endif // PDFEXPORT_H
