/*
 * When the startup language is Chinese, loads Qt's and the program's Chinese catalogues from
 * resources and installs each one that loads. Otherwise it installs none.
 */
#include "app/startuptranslators.h"

#include <QCoreApplication>

#include "app/startuplanguage.h"

StartupTranslators::StartupTranslators()
{
    // English is the source language: only Chinese needs catalogues.
    if (StartupLanguage::Stored() != StartupLanguage::StoredChinese)
        return;
    if (qt.load(QStringLiteral("qt_zh_CN"), QStringLiteral(":/i18n/qt")))
        QCoreApplication::installTranslator(&qt);
    if (chinese.load(QStringLiteral("lumora_zh_CN"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&chinese);
}
