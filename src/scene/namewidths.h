#ifndef NAMEWIDTHS_H
#define NAMEWIDTHS_H

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <optional>

// The widths of names in one font, each measured once. The tables size their
// columns to the widest name after every edit, and shaping thousands of
// names each time would cost more than the rest of the edit.
class NameWidths
{
public:
    // The width of the name as the tables draw it: abridged
    // (SafeRichText::Abridged). Looked up by the name as it is, so that a
    // name seen before is not walked again to be abridged.
    int Of(const QFont &font, const QString &name);

private:
    QFont font;
    std::optional<QFontMetrics> metrics;
    QHash<QString, int> widths;
};

#endif // NAMEWIDTHS_H
