#include "model/options.h"

#include "model/settingsstore.h"

Options *theOptions = nullptr;

namespace {

// A whole number that makes sense only within bounds: a stored value outside
// them, or no whole number at all, gives the default instead.
struct Bounded
{
    int fallback;
    int lowest;
    int highest;
};

// Every stored option: its key, its place in Options and its default. The
// constructor, Load and Save all go through this one list.
template <typename Visit>
void ForEachStored(Options &options, Visit visit)
{
    visit(QStringLiteral("iconsize"), options.iconSize, QSize(80, 80));
    visit(QStringLiteral("xspace"), options.xSpace, 80);
    visit(QStringLiteral("yspace"), options.ySpace, 60);
    visit(QStringLiteral("playerfontsize"), options.playerFontSize, 14);
    visit(QStringLiteral("playerfontcolor"), options.playerFontColor, QColor(Qt::black));
    visit(QStringLiteral("memofontsize"), options.memoFontSize, 10);
    visit(QStringLiteral("memofontcolor"), options.memoFontColor, QColor(Qt::gray));
    visit(QStringLiteral("linethickness"), options.lineThickness, 2);
    visit(QStringLiteral("linecolor"), options.lineColor, QColor(Qt::gray));
    visit(QStringLiteral("winnerlinethickness"), options.winnerLineThickness, 3);
    visit(QStringLiteral("winnerlinecolor"), options.winnerLineColor, QColor(62, 158, 255));
    // Up to a day: a longer wait protects nothing.
    visit(QStringLiteral("autosave_seconds"), options.autosaveSeconds, Bounded{60, 0, 24 * 60 * 60});
}

template <typename T>
const T &Default(const T &fallback)
{
    return fallback;
}

int Default(const Bounded &bounded)
{
    return bounded.fallback;
}

// A key the store lacks leaves the value as it was.
int Read(const QSettings &settings, const QString &key, int current)
{
    return settings.value(key, current).toInt();
}

QSize Read(const QSettings &settings, const QString &key, const QSize &current)
{
    return settings.value(key, current).toSize();
}

// Colours are kept as 0xAARRGGBB. The alpha byte is ignored on reading so a
// hand-edited or foreign value can never make a line or text invisible.
QColor Read(const QSettings &settings, const QString &key, const QColor &current)
{
    const QVariant stored = settings.value(key, uint(current.rgb()));
    return QColor(QRgb(quint32(stored.toLongLong())));
}

template <typename T, typename Fallback>
T Read(const QSettings &settings, const QString &key, const T &current, const Fallback &)
{
    return Read(settings, key, current);
}

int Read(const QSettings &settings, const QString &key, int current, const Bounded &bounded)
{
    if (!settings.contains(key))
        return current;
    bool isNumber = false;
    const int stored = settings.value(key).toInt(&isNumber);
    return isNumber && stored >= bounded.lowest && stored <= bounded.highest ? stored : bounded.fallback;
}

void Write(QSettings &settings, const QString &key, int value)
{
    settings.setValue(key, value);
}

void Write(QSettings &settings, const QString &key, const QSize &value)
{
    settings.setValue(key, value);
}

void Write(QSettings &settings, const QString &key, const QColor &value)
{
    settings.setValue(key, uint(value.rgb()));
}

} // namespace

Options::Options()
{
    ForEachStored(*this, [](const QString &, auto &value, const auto &fallback) { value = Default(fallback); });
    theOptions = this;
}

Options::~Options()
{
    // Only the newest options are registered; an older one going away must
    // not take the global from them.
    if (theOptions == this)
        theOptions = nullptr;
}

bool Options::Load()
{
    const QSettings settings = SettingsStore();
    ForEachStored(*this, [&settings](const QString &key, auto &value, const auto &fallback) {
        value = Read(settings, key, value, fallback);
    });
    return true;
}

bool Options::Save()
{
    QSettings settings = SettingsStore();
    ForEachStored(*this, [&settings](const QString &key, auto &value, const auto &) {
        Write(settings, key, value);
    });
    return true;
}
