#ifndef SAFESVG_H
#define SAFESVG_H

#include <QByteArray>
#include <QString>

namespace SafeSvg {

// The SVG picture that the export painting wrote, as an element to put into
// an HTML page: written anew from what is read, keeping only the elements a
// painting is made of and no attribute that could run or load anything
// (event handlers, links other than embedded pictures). Empty when the
// picture is not well-formed: QSvgGenerator writes a font's family into an
// attribute as it is, so a name whose font face holds a quote breaks the
// picture (and could add elements to it).
QString Inline(const QByteArray &svg);

} // namespace SafeSvg

#endif // SAFESVG_H
