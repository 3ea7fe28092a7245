#include "pdfexport.h"

namespace PdfExport {

bool Save(MainWindow *, DocumentView, const QString &)
{
    return false;
}

} // namespace PdfExport
