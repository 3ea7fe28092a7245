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
    int Of(const QFont &font, const QString &name);

private:
    QFont font;
    std::optional<QFontMetrics> metrics;
    QHash<QString, int> widths;
};

#endif // NAMEWIDTHS_H
