#ifndef SVGEXPORT_H
#define SVGEXPORT_H

#include <QString>

class QIODevice;

#include "output/documentoutput.h"
#include "output/exportfailure.h"

namespace SvgExport {

// Writes one view as one SVG picture whose names stay text.
bool Save(const DocumentOutput &output, DocumentView view, const QString &fileName, ExportFailure *failure);

// The same picture written to an open device, with its title; false when
// the device takes no painting.
bool Write(const DocumentOutput &output, DocumentView view, QIODevice *device, const QString &title);

} // namespace SvgExport

#endif // SVGEXPORT_H
