/*
 * Turns stored rich text into plain text, or into its preview when Bounded yields nothing, and
 * caches results in two generations: the current read's answers and the previous read's, which
 * EndRead swaps.
 */
#include "net/plainname.h"

#include <QTextDocumentFragment>

#include "scene/saferichtext.h"

namespace PlainName {

QString Of(const QString &richText)
{
    const std::optional<QString> bounded = SafeRichText::Bounded(richText);
    if (!bounded)
        return SafeRichText::Preview(richText);
    // A picture in the name has no text.
    return QTextDocumentFragment::fromHtml(*bounded).toPlainText().remove(QChar::ObjectReplacementCharacter);
}

} // namespace PlainName

QString PlainNames::Of(const QString &richText)
{
    const auto known = asked.constFind(richText);
    if (known != asked.cend())
        return *known;
    const auto earlier = before.constFind(richText);
    // A name the previous read asked for is carried over rather than laid out again.
    return *asked.insert(richText, earlier != before.cend() ? *earlier : PlainName::Of(richText));
}

void PlainNames::EndRead()
{
    before = std::exchange(asked, {});
    asked.reserve(before.size());
}
