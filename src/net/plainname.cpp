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
