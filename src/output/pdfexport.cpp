#include "output/pdfexport.h"

#include <QFileInfo>
#include <QMarginsF>
#include <QPdfWriter>

#include "files/checkedsavefile.h"
#include "output/exportlimits.h"
#include "output/pagedviews.h"

namespace PdfExport {

// At 96 dots per inch a scene unit is as large as on a page printed at
// screen resolution, so the file's pages match printed ones; the bracket is
// tiled at that full size, as printing across pages does. A bracket that
// would take more sheets than a file may hold is refused before the file is
// touched. The file's title is the document's name, as its file names are.
bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure)
{
    CheckedSaveFile file(fileName);
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(QFileInfo(output.fileName).completeBaseName());
        writer.setResolution(96);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        const PagedViews paged(output, PagedViews::BracketLayout::AcrossPages);
        if (view == DocumentView::Brackets) {
            failure->reason = ExportLimits::SheetsTooMany(paged.BracketSheets(writer));
            if (!failure->reason.isEmpty())
                return false;
        }
        if (!file.Open()) {
            failure->reason = file.errorString();
            return false;
        }
        painted = paged.Paint(writer, {view});
    }
    if (file.Commit(painted))
        return true;
    failure->reason = file.errorString();
    return false;
}

} // namespace PdfExport
