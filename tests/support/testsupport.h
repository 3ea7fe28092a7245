#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QByteArray>
#include <QString>

class MainWindow;

namespace TestSupport {

// Points the settings store at a fresh temporary folder (never the user's
// own) and clears it. Call in initTestCase(), and again to start empty.
void IsolateSettings();

// The folder that IsolateSettings() created.
QString SettingsFolder();

// Makes the program's message boxes and file choosers answer from a script
// (see prompt.h) instead of blocking.
void ScriptPrompts();

// IsolateSettings() and ScriptPrompts() together: the set-up of a test that
// runs the program's windows and dialogs. Call in initTestCase().
void IsolateProgram();

// Starts a test function from a clean program: IsolateProgram() again, with
// the log of the prompts emptied. Call in init(), before any window is made.
void ResetProgram();

// A file's bytes, or none when it cannot be read.
QByteArray ReadAll(const QString &fileName);
// Writes the bytes as the whole file; false when any of it fails.
bool WriteAll(const QString &fileName, const QByteArray &bytes);

} // namespace TestSupport

#endif // TESTSUPPORT_H
