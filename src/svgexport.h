#ifndef SVGEXPORT_H
#define SVGEXPORT_H

#include <QString>

#include "documentview.h"

class MainWindow;

namespace SvgExport {

// Writes one view as one SVG picture whose names stay text.
bool Save(MainWindow *window, DocumentView view, const QString &fileName);

} // namespace SvgExport

#endif // SVGEXPORT_H
