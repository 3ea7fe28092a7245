/*
 * Opens the application's settings under one fixed organization name and application name.
 */
#include "settingsstore.h"

QSettings SettingsStore()
{
    return QSettings(QStringLiteral("Vantrel"), QStringLiteral("Lumora"));
}
