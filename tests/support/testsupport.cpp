/*
 * Test set-up helpers: IsolateSettings gives QSettings and the XDG data folder a fresh temporary
 * folder and empties the store, ScriptPrompts switches prompts to scripted answers, and
 * IsolateProgram and ResetProgram combine the two; ReadAll and WriteAll read or write a whole
 * file.
 */
#include "testsupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "files/prompt.h"
#include "model/settingsstore.h"

namespace TestSupport {

namespace {
QTemporaryDir *settingsDir = nullptr;
}

void IsolateSettings()
{
    // Deleting the earlier folder removes its files as well, so each call starts from an empty
    // store.
    delete settingsDir;
    settingsDir = new QTemporaryDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir->path());
    // The program's data (recovery copies) stays out of the user's folders.
    qputenv("XDG_DATA_HOME", settingsDir->path().toLocal8Bit());
    SettingsStore().clear();
}

QString SettingsFolder()
{
    return settingsDir ? settingsDir->path() : QString();
}

void ScriptPrompts()
{
    Prompt::SetScripted(true);
}

void IsolateProgram()
{
    IsolateSettings();
    ScriptPrompts();
}

void ResetProgram()
{
    IsolateProgram();
    Prompt::Log().clear();
}

QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A short write or a failed flush also counts as failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace TestSupport
