/*
 * Save ignores its window, view and file name, writes nothing and returns false.
 */
#include "svgexport.h"

namespace SvgExport {

bool Save(MainWindow *, DocumentView, const QString &)
{
    return false;
}

} // namespace SvgExport
