/*
 * Picks the language code to start in: a non-zero stored code wins, and zero falls back to Chinese
 * or English by the default locale.
 */
#include "app/startuplanguage.h"

#include <QLocale>

#include "model/settingsstore.h"

namespace StartupLanguage {

const QString Key = QStringLiteral("language");

int Stored(int storedValue)
{
    if (storedValue != 0)
        return storedValue;
    return QLocale().language() == QLocale::Chinese ? StoredChinese : StoredEnglish;
}

int Stored()
{
    return Stored(SettingsStore().value(Key, 0).toInt());
}

} // namespace StartupLanguage
