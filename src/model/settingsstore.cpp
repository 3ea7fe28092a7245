/*
 * Each call returns a new QSettings object opened on the same store.
 */
#include "model/settingsstore.h"

QSettings SettingsStore()
{
    return QSettings(QStringLiteral("Vantrel"), QStringLiteral("Lumora"));
}
