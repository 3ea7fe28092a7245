#ifndef SVGEXPORT_H
#define SVGEXPORT_H

#include <QString>

#include "output/documentview.h"
#include "output/exportfailure.h"

class MainWindow;

namespace SvgExport {

// Writes one view as one SVG picture whose names stay text.
bool Save(MainWindow *window, DocumentView view, const QString &fileName, ExportFailure *failure);

} // namespace SvgExport

#endif // SVGEXPORT_H
