// Paints Lumora's images and writes them as PNG files into the folder named
// on the command line.

#include "catalogue.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextStream>

// Reads a written file back, so that a wrong size or a stray alpha channel
// in the splash is caught here rather than in the program.
static bool Verify(const QString &path, const ImageEntry &entry, QTextStream &err)
{
    QImageReader reader(path);
    const QImage back = reader.read();
    if (back.isNull()) {
        err << "cannot read back " << path << ": " << reader.errorString() << "\n";
        return false;
    }
    if (back.size() != entry.size || back.hasAlphaChannel() != entry.alpha) {
        err << path << ": got " << back.width() << "x" << back.height()
            << (back.hasAlphaChannel() ? " with" : " without") << " alpha\n";
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    // Fonts need a platform plugin; no window is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: " << args.value(0) << " OUTPUT_FOLDER\n";
        return 2;
    }
    QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << "\n";
        return 1;
    }

    bool ok = true;
    for (const ImageEntry &entry : Catalogue()) {
        const QString path = out.filePath(entry.fileName);
        if (!Render(entry).save(path, "PNG")) {
            err << "cannot write " << path << "\n";
            ok = false;
            continue;
        }
        ok = Verify(path, entry, err) && ok;
    }
    return ok ? 0 : 1;
}
