#include "pdfexport.h"

#include <QMarginsF>
#include <QPdfWriter>

#include "checkedsavefile.h"
#include "pagedviews.h"

namespace PdfExport {

// At 96 dots per inch a scene unit is as large as on a page printed at
// screen resolution, so the file's pages match printed ones; the bracket is
// tiled at that full size, as printing across pages does.
bool Save(MainWindow *window, DocumentView view, const QString &fileName)
{
    CheckedSaveFile file(fileName);
    if (!file.Open())
        return false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        painted = PagedViews(window, PagedViews::BracketLayout::AcrossPages).Paint(writer, {view});
    }
    return file.Commit(painted);
}

} // namespace PdfExport
