#ifndef DOCUMENTEXPORT_H
#define DOCUMENTEXPORT_H

#include <QString>

#include "output/documentoutput.h"
#include "output/exportfailure.h"

// Writing one view of the document as one file in one format: what the
// Export dialog does for each view it was asked for, and what the command
// line does for the one it names.
namespace DocumentExport {

// In the order of the Export dialog's format buttons.
enum class Format { Image, Text, Pdf, Svg };
constexpr int FormatCount = 4;

// The name the settings store keeps for the format ("image", "text", "pdf",
// "svg").
const char *StoredName(Format format);
// The format's file ending, with its dot.
QString Extension(Format format);
// What the Export dialog adds to the document's name for the view.
QString ViewSuffix(DocumentView view);
// The message, in the language of the moment, when the view could not be
// written in the format.
QString ErrorText(Format format, DocumentView view);

// Writes the view as `fileName`. False, with why in `failure`, when no file
// was written; a picture of the bracket can be cancelled in its progress
// dialog, which leaves no file either.
bool Save(const DocumentOutput &output, Format format, DocumentView view, const QString &fileName,
          ExportFailure *failure);

} // namespace DocumentExport

#endif // DOCUMENTEXPORT_H
