#include "scene/namewidths.h"

#include "scene/saferichtext.h"

namespace {

// Renamed players leave their old names behind; past this many the cache
// starts again rather than grow with every rename.
constexpr qsizetype MaxNames = 1 << 18;

} // namespace

int NameWidths::Of(const QFont &currentFont, const QString &name)
{
    if (!metrics || currentFont != font || widths.size() >= MaxNames) {
        font = currentFont;
        metrics.emplace(font);
        widths.clear();
    }
    const auto found = widths.constFind(name);
    if (found != widths.cend())
        return *found;
    const int width = metrics->horizontalAdvance(SafeRichText::Abridged(name));
    widths.insert(name, width);
    return width;
}
