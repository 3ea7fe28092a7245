// Writes one user manual: lumora_manualgen <language> <manual.html>
// <style.css> <output.pdf>. The language (en or zh_CN) chooses the
// interface language of the pictures and the font of the text.
// lumora_manualgen --texts <language> writes no manual but prints the words
// that its pictures show, one a line.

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

// Where a reader of the manual keeps their files. The pictures show the
// folders that follow from it (the documents folder of the Export dialog),
// never those of whoever builds the manual.
const char NeutralHome[] = "/home/user";

// The home folder becomes the neutral one, which does not exist here, and
// the user's configuration, data and caches a scratch folder's: so the build
// user's settings (their own documents folder among them) are not read, and
// nothing is written below the neutral home.
void UseNeutralHome(const QTemporaryDir &scratch)
{
    qputenv("HOME", NeutralHome);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(variable, scratch.filePath(QString::fromLatin1(variable)).toLocal8Bit());
}

} // namespace

int main(int argc, char *argv[])
{
    // The program runs on a settings store of its own, never the user's.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Fail(QStringLiteral("cannot make a scratch folder"));
    UseNeutralHome(scratch);

    // Pictures at twice the screen resolution stay sharp in print.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, scratch.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.path());

    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--texts")) {
        const Illustrations illustrations = Illustrate(args.at(2) == QLatin1String("zh_CN"), scratch.path());
        for (const QString &text : illustrations.texts) {
            if (!text.isEmpty())
                std::printf("%s\n", text.toUtf8().constData());
        }
        return 0;
    }
    if (args.size() != 5)
        return Fail(QStringLiteral("usage: lumora_manualgen <en|zh_CN> <manual.html> <style.css> <output.pdf>\n"
                                   "       lumora_manualgen --texts <en|zh_CN>"));
    const bool chinese = args.at(1) == QLatin1String("zh_CN");

    QString html;
    QString styleSheet;
    if (!ReadText(args.at(2), html))
        return Fail(QStringLiteral("cannot read %1").arg(args.at(2)));
    if (!ReadText(args.at(3), styleSheet))
        return Fail(QStringLiteral("cannot read %1").arg(args.at(3)));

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
