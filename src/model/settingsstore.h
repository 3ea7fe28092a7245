#ifndef SETTINGSSTORE_H
#define SETTINGSSTORE_H

#include <QSettings>

// The program's settings store. Its maker and program names fix where the
// store lives, so every reader and writer opens it here.
QSettings SettingsStore();

#endif // SETTINGSSTORE_H
