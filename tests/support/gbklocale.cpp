#include "gbklocale.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>

namespace {

const char LocaleName[] = "zh_CN.GBK";

bool Use(const char *name)
{
    return std::setlocale(LC_ALL, name) != nullptr;
}

// The folder holding a compiled zh_CN.GBK; empty when it could not be made.
QString CompiledLocales()
{
    static QTemporaryDir folder;
    static const bool compiled = [] {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty() || !folder.isValid())
            return false;
        // localedef warns (and exits non-zero) about details of many locale
        // sources that do not matter here; the locale is judged by using it.
        QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("zh_CN"), QStringLiteral("-f"),
                                      QStringLiteral("GBK"), folder.filePath(QLatin1String(LocaleName))});
        return QFile::exists(folder.filePath(QLatin1String(LocaleName)));
    }();
    return compiled ? folder.path() : QString();
}

} // namespace

GbkLocale::GbkLocale()
    : previousLocale(std::setlocale(LC_ALL, nullptr)), previousLocPath(qgetenv("LOCPATH")),
      hadLocPath(qEnvironmentVariableIsSet("LOCPATH"))
{
    active = Use(LocaleName) || Use("zh_CN.gbk");
    if (active)
        return;
    const QString compiled = CompiledLocales();
    if (compiled.isEmpty())
        return;
    qputenv("LOCPATH", QFile::encodeName(compiled));
    active = Use(LocaleName);
}

GbkLocale::~GbkLocale()
{
    std::setlocale(LC_ALL, previousLocale.constData());
    if (hadLocPath)
        qputenv("LOCPATH", previousLocPath);
    else
        qunsetenv("LOCPATH");
}
