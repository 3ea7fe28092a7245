#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>

#include "prompt.h"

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
    QSettings("Vantrel", "Lumora").clear();
}

QString SettingsFolder()
{
    return settingsDir ? settingsDir->path() : QString();
}

void ScriptPrompts()
{
    Prompt::SetScripted(true);
}

} // namespace TestSupport
