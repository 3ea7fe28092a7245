#ifndef SAFESVG_H
#define SAFESVG_H

#include <QByteArray>
#include <QString>

namespace SafeSvg {

// The SVG picture that the export painting wrote, as an element to put into
// an HTML page: written anew from what is read, keeping only the elements a
// painting is made of and no attribute that could run or load anything
// (event handlers, links other than embedded pictures). The painting writes
// names as text; a name's font face goes into an attribute, and whatever a
// document hides in it stays text there. Empty when the picture is not
// well-formed.
QString Inline(const QByteArray &svg);

} // namespace SafeSvg

#endif // SAFESVG_H
