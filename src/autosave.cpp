#include "autosave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "checkedsavefile.h"
#include "controller.h"
#include "documentfile.h"

namespace {

// Programs running at once, each with its own set of files.
constexpr int Sets = 8;

const QString CopyExtension = QStringLiteral(".lmr");
// Beside the copy: the document's own file, as UTF-8 text, empty for a new
// document. Written before the copy, so a copy always finds its name.
const QString OriginExtension = QStringLiteral(".origin");
const QString LockExtension = QStringLiteral(".lock");

QString SetName(int set)
{
    return set == 0 ? QStringLiteral("recovery") : QStringLiteral("recovery-%1").arg(set + 1);
}

} // namespace

AutoSave::AutoSave(Controller &controller, const QString &folder, QObject *parent)
    : QObject(parent), controller(controller), folder(folder)
{
    connect(&timer, &QTimer::timeout, this, &AutoSave::Write);
}

AutoSave::~AutoSave()
{
    if (owned)
        Discard();
}

void AutoSave::SetInterval(int seconds)
{
    timer.setInterval(std::chrono::seconds(qMax(seconds, 0)));
    timer.stop();
    if (modified && seconds > 0)
        timer.start();
}

void AutoSave::SetDocument(const QString &path, bool isModified)
{
    // The next run may start in another folder.
    documentPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    modified = isModified;
    if (!modified) {
        timer.stop();
        if (owned)
            Discard();
        return;
    }
    if (!timer.isActive() && timer.interval() > 0)
        timer.start();
}

std::optional<AutoSave::Copy> AutoSave::LeftBehind()
{
    if (!Claim() || !QFileInfo::exists(CopyFile()))
        return std::nullopt;
    QFile origin(OriginFile());
    const QString path = origin.open(QIODevice::ReadOnly) ? QString::fromUtf8(origin.readAll()) : QString();
    return Copy{CopyFile(), path};
}

void AutoSave::Adopt()
{
    owned = true;
    writtenOrigin.reset();
}

void AutoSave::Discard()
{
    if (!base.isEmpty()) {
        QFile::remove(CopyFile());
        QFile::remove(OriginFile());
    }
    owned = false;
    writtenOrigin.reset();
}

bool AutoSave::Write()
{
    // A progress dialog lets the timer in halfway through a bulk change; the
    // next tick copies the document once it is whole.
    if (!modified || controller.InBatch() || !Claim())
        return false;
    // Should the user have opened the copy itself, it is their document now.
    // (Two files that are not there would compare equal.)
    if (QFileInfo::exists(documentPath) && QFileInfo(documentPath) == QFileInfo(CopyFile()))
        return false;
    owned = true;
    if (writtenOrigin != documentPath && !WriteOrigin())
        return false;
    CheckedSaveFile file(CopyFile());
    return file.Open(QIODevice::WriteOnly | QIODevice::Text)
           && file.Commit(DocumentFile::Save(controller, file, folder));
}

QString AutoSave::CopyFile() const
{
    return base.isEmpty() ? QString() : base + CopyExtension;
}

bool AutoSave::Claim()
{
    if (lock)
        return true;
    if (!QDir().mkpath(folder))
        return false;
    for (int set = 0; set < Sets; ++set) {
        const QString candidate = QDir(folder).filePath(SetName(set));
        auto setLock = std::make_unique<QLockFile>(candidate + LockExtension);
        // Held for as long as the program runs: only a lock whose program
        // is gone is stale, never one that is merely old.
        setLock->setStaleLockTime(0);
        if (setLock->tryLock(0)) {
            lock = std::move(setLock);
            base = candidate;
            return true;
        }
    }
    return false;
}

QString AutoSave::OriginFile() const
{
    return base + OriginExtension;
}

bool AutoSave::WriteOrigin()
{
    writtenOrigin.reset();
    CheckedSaveFile file(OriginFile());
    const QByteArray path = documentPath.toUtf8();
    if (!file.Open() || !file.Commit(file.write(path) == path.size()))
        return false;
    writtenOrigin = documentPath;
    return true;
}
