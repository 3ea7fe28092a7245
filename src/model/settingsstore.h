#ifndef SETTINGSSTORE_H
#define SETTINGSSTORE_H

#include <QSettings>

// The program's settings store. Its maker and program names fix where the
// store lives, so every reader and writer opens it here.
QSettings SettingsStore();

// Whether the drawing numbers its matches, as the window last left it; the
// command line's exports draw them the same way.
inline constexpr char ShowRoundNumberKey[] = "show_round_number";

#endif // SETTINGSSTORE_H
