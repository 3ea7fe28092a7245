/*
 * Keeps the bracket drawing options in one Options object, reachable through theOptions while it
 * lives. They are read and written with QSettings under a fixed organisation and application name.
 * Load starts from the current values, so a key missing from the store keeps the constructor's
 * default. Colours pass through ReadColor and WriteColor as 32-bit integers. Load and Save return
 * true on every path.
 */
#include "options.h"

#include <QSettings>

#include "optionsdialog.h"

Options *theOptions = nullptr;

namespace {

// Colours are kept as 0xAARRGGBB. The alpha byte is ignored on reading so a
// hand-edited or foreign value can never make a line or text invisible.
QColor ReadColor(const QSettings &settings, const QString &key, const QColor &fallback)
{
    // The value is stored unsigned, so a colour with the high bit set survives; toLongLong reads
    // it whole before it is cut to 32 bits.
    const QVariant stored = settings.value(key, uint(fallback.rgb()));
    return QColor(QRgb(quint32(stored.toLongLong())));
}

void WriteColor(QSettings &settings, const QString &key, const QColor &color)
{
    settings.setValue(key, uint(color.rgb()));
}

} // namespace

Options::Options()
    : iconSize(80, 80), xSpace(80), ySpace(60), playerFontSize(14), playerFontColor(Qt::black),
      memoFontSize(10), memoFontColor(Qt::gray), lineThickness(2), lineColor(Qt::gray),
      winnerLineThickness(3), winnerLineColor(62, 158, 255)
{
    // The latest Options built takes over theOptions, and the destructor clears the pointer
    // whatever it points to then.
    theOptions = this;
}

Options::~Options()
{
    theOptions = nullptr;
}

bool Options::Load()
{
    // These names must match Save's, or the values would be read from another store.
    const QSettings settings(QStringLiteral("Vantrel"), QStringLiteral("Lumora"));
    iconSize = settings.value(QStringLiteral("iconsize"), iconSize).toSize();
    xSpace = settings.value(QStringLiteral("xspace"), xSpace).toInt();
    ySpace = settings.value(QStringLiteral("yspace"), ySpace).toInt();
    playerFontSize = settings.value(QStringLiteral("playerfontsize"), playerFontSize).toInt();
    playerFontColor = ReadColor(settings, QStringLiteral("playerfontcolor"), playerFontColor);
    memoFontSize = settings.value(QStringLiteral("memofontsize"), memoFontSize).toInt();
    memoFontColor = ReadColor(settings, QStringLiteral("memofontcolor"), memoFontColor);
    lineThickness = settings.value(QStringLiteral("linethickness"), lineThickness).toInt();
    lineColor = ReadColor(settings, QStringLiteral("linecolor"), lineColor);
    winnerLineThickness = settings.value(QStringLiteral("winnerlinethickness"), winnerLineThickness).toInt();
    winnerLineColor = ReadColor(settings, QStringLiteral("winnerlinecolor"), winnerLineColor);
    return true;
}

bool Options::Save()
{
    QSettings settings(QStringLiteral("Vantrel"), QStringLiteral("Lumora"));
    settings.setValue(QStringLiteral("iconsize"), iconSize);
    settings.setValue(QStringLiteral("xspace"), xSpace);
    settings.setValue(QStringLiteral("yspace"), ySpace);
    settings.setValue(QStringLiteral("playerfontsize"), playerFontSize);
    WriteColor(settings, QStringLiteral("playerfontcolor"), playerFontColor);
    settings.setValue(QStringLiteral("memofontsize"), memoFontSize);
    WriteColor(settings, QStringLiteral("memofontcolor"), memoFontColor);
    settings.setValue(QStringLiteral("linethickness"), lineThickness);
    WriteColor(settings, QStringLiteral("linecolor"), lineColor);
    settings.setValue(QStringLiteral("winnerlinethickness"), winnerLineThickness);
    WriteColor(settings, QStringLiteral("winnerlinecolor"), winnerLineColor);
    return true;
}

bool Options::ExecDialog(QWidget *parent)
{
    return OptionsDialog::Exec(*this, parent);
}
