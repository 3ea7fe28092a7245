#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include "prompt.h"
#include "settingsstore.h"

namespace TestSupport {

namespace {
QTemporaryDir *settingsDir = nullptr;
}

void IsolateSettings()
{
    delete settingsDir;
    settingsDir = new QTemporaryDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir->path());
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

} // namespace TestSupport
