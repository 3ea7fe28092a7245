// Writes one user manual: lumora_manualgen <language> <manual.html>
// <style.css> <output.pdf>. The language (en or zh_CN) chooses the
// interface language of the pictures and the font of the text.

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

#include "manualwriter.h"
#include "pictures.h"

namespace {

bool ReadText(const QString &path, QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}

int Fail(const QString &message)
{
    std::fprintf(stderr, "lumora_manualgen: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pictures at twice the screen resolution stay sharp in print.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return Fail(QStringLiteral("usage: lumora_manualgen <en|zh_CN> <manual.html> <style.css> <output.pdf>"));
    const bool chinese = args.at(1) == QLatin1String("zh_CN");

    QString html;
    QString styleSheet;
    if (!ReadText(args.at(2), html))
        return Fail(QStringLiteral("cannot read %1").arg(args.at(2)));
    if (!ReadText(args.at(3), styleSheet))
        return Fail(QStringLiteral("cannot read %1").arg(args.at(3)));

    // The program runs on a settings store of its own, never the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Fail(QStringLiteral("cannot make a scratch folder"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());

    ManualWriter writer(html, styleSheet,
                        chinese ? QStringLiteral("WenQuanYi Micro Hei") : QStringLiteral("DejaVu Sans"));
    const Illustrations illustrations = Illustrate(chinese, scratch.path());
    for (auto it = illustrations.pictures.cbegin(); it != illustrations.pictures.cend(); ++it)
        writer.AddPicture(it.key(), it.value());
    writer.SetShortcuts(illustrations.shortcuts);

    QString error;
    if (!writer.Write(args.at(4), error))
        return Fail(error);
    return 0;
}
