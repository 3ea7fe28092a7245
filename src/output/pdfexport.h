#ifndef PDFEXPORT_H
#define PDFEXPORT_H

#include <QString>

#include "output/documentoutput.h"
#include "output/exportfailure.h"

namespace PdfExport {

// Writes one view as a PDF document whose names stay text.
bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure);

} // namespace PdfExport

#endif // PDFEXPORT_H
