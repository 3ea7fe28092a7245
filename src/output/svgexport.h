#ifndef SVGEXPORT_H
#define SVGEXPORT_H

#include <QString>

#include "output/documentoutput.h"
#include "output/exportfailure.h"

namespace SvgExport {

// Writes one view as one SVG picture whose names stay text.
bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure);

} // namespace SvgExport

#endif // SVGEXPORT_H
