/*
 * Rewrites a painting's SVG text as a new document, passing it through a streaming reader and
 * writer. Only elements from a fixed list are passed on, and only the attributes that
 * KeptAttribute lets through. Inline holds each open element with its attributes, and writes it
 * only when something inside it has to be written, so empty groups disappear. An element outside
 * the list hides its whole subtree through a depth counter. Any reader error makes the whole
 * result empty rather than partial.
 */
#include "net/safesvg.h"

#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace {

// What QSvgGenerator writes for a painting.
const QSet<QString> &KeptElements()
{
    // Compared by local name, since Inline passes reader.name(), so a prefixed element counts by
    // the part after its prefix. Anything not listed, script among it, is dropped together with
    // everything inside it.
    static const QSet<QString> kept{
        QStringLiteral("svg"),      QStringLiteral("title"),    QStringLiteral("desc"),   QStringLiteral("defs"),
        QStringLiteral("g"),        QStringLiteral("path"),     QStringLiteral("rect"),   QStringLiteral("line"),
        QStringLiteral("polyline"), QStringLiteral("polygon"),  QStringLiteral("circle"), QStringLiteral("ellipse"),
        QStringLiteral("text"),     QStringLiteral("tspan"),    QStringLiteral("image"),  QStringLiteral("clipPath"),
        QStringLiteral("linearGradient"), QStringLiteral("radialGradient"), QStringLiteral("stop"),
    };
    return kept;
}

bool KeptAttribute(const QXmlStreamAttribute &attribute)
{
    const QStringView name = attribute.name();
    // Every attribute whose local name begins with "on", in any letter case, is dropped: onload
    // and onclick, and also any other name that happens to begin that way.
    if (name.startsWith(u"on", Qt::CaseInsensitive))
        return false;
    // The local name, so a plain href and an xlink:href are both checked here. Only an embedded
    // PNG or JPEG picture is kept; any other link is dropped. The prefix test is case-sensitive,
    // so "DATA:image/png;" is dropped too.
    if (name == u"href")
        return attribute.value().startsWith(u"data:image/png;") || attribute.value().startsWith(u"data:image/jpeg;");
    return true;
}

} // namespace

namespace SafeSvg {

QString Inline(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QString out;
    QXmlStreamWriter writer(&out);
    // The elements open now, each with its attributes until it is written:
    // QSvgGenerator opens a group for every change of the painter's state,
    // most of them with nothing inside, and they are left out.
    struct Open
    {
        QString name;
        QXmlStreamAttributes attributes;
        bool written;
    };
    std::vector<Open> open;
    // Writes every held element not yet written, outermost first, so that a child's output always
    // lands inside the start tags of its parents.
    const auto writeOpen = [&] {
        for (Open &element : open) {
            if (element.written)
                continue;
            writer.writeStartElement(element.name);
            // The namespace declarations are written anew on the root, so that the SVG names and
            // the xlink: prefix of a kept xlink:href stay bound in the output.
            if (element.name == u"svg") {
                writer.writeAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
                writer.writeAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
            }
            for (const QXmlStreamAttribute &attribute : std::as_const(element.attributes)) {
                if (KeptAttribute(attribute))
                    writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
            }
            element.written = true;
        }
    };
    // Inside an element left out, everything is left out.
    int skipped = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Once inside a dropped element, every start only deepens the count, whether its name
            // is kept or not, so the matching end tags bring the count back to zero.
            if (skipped > 0 || !KeptElements().contains(reader.name().toString())) {
                ++skipped;
                break;
            }
            // A group is only held here, and is written when a kept child or some text reaches it.
            // Any other kept element first writes its held ancestors, then itself at once, so an
            // empty path or rect still appears.
            if (reader.name() != u"g")
                writeOpen();
            open.push_back({reader.name().toString(), reader.attributes(), false});
            if (reader.name() != u"g")
                writeOpen();
            break;
        case QXmlStreamReader::EndElement:
            if (skipped > 0) {
                --skipped;
            } else {
                // A group whose end arrives before anything inside it was written was never
                // started, so no end tag is written for it either.
                if (open.back().written)
                    writer.writeEndElement();
                open.pop_back();
            }
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between tags is left out, so it neither forces a held group out nor adds
            // text of its own.
            if (skipped == 0 && !reader.isWhitespace()) {
                writeOpen();
                writer.writeCharacters(reader.text().toString());
            }
            break;
        default:
            break;
        }
    }
    // Text that is not well-formed throws away everything written so far: the result is an empty
    // string, never half a picture.
    if (reader.hasError())
        return {};
    return out;
}

} // namespace SafeSvg
