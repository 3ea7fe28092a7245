#include "files/autosave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "app/controller.h"
#include "files/checkedsavefile.h"
#include "files/documentfile.h"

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

QList<AutoSave::Copy> AutoSave::LeftBehind()
{
    QList<Copy> copies;
    for (int set = 0; set < Sets; ++set) {
        const QString candidate = SetPath(set);
        std::unique_ptr<QLockFile> setLock = TryLock(candidate);
        if (!setLock)
            continue;
        const QString file = candidate + CopyExtension;
        if (!QFileInfo::exists(file))
            continue;
        QFile origin(candidate + OriginExtension);
        const QString path = origin.open(QIODevice::ReadOnly) ? QString::fromUtf8(origin.readAll()) : QString();
        copies.append({file, path});
        held.emplace(file, std::move(setLock));
    }
    return copies;
}

void AutoSave::Adopt(const Copy &copy)
{
    const auto it = held.find(copy.file);
    Q_ASSERT(it != held.end());
    // The document it replaces was closed, which took that one's copy away.
    Q_ASSERT(!owned);
    lock = std::move(it->second);
    held.erase(it);
    base = copy.file.chopped(CopyExtension.size());
    owned = true;
    writtenOrigin.reset();
}

void AutoSave::Discard(const Copy &copy)
{
    Q_ASSERT(held.count(copy.file) == 1);
    QFile::remove(copy.file);
    QFile::remove(copy.file.chopped(CopyExtension.size()) + OriginExtension);
    held.erase(copy.file);
}

void AutoSave::Leave(const Copy &copy)
{
    Q_ASSERT(held.count(copy.file) == 1);
    held.erase(copy.file);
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
        const QString candidate = SetPath(set);
        // A copy left behind waits for a start to offer it, and is never
        // written over, not even when the user opened it as their document.
        std::unique_ptr<QLockFile> setLock = TryLock(candidate);
        if (setLock && !QFileInfo::exists(candidate + CopyExtension)) {
            lock = std::move(setLock);
            base = candidate;
            return true;
        }
    }
    return false;
}

QString AutoSave::SetPath(int set) const
{
    return QDir(folder).filePath(SetName(set));
}

std::unique_ptr<QLockFile> AutoSave::TryLock(const QString &setBase)
{
    auto setLock = std::make_unique<QLockFile>(setBase + LockExtension);
    // Held for as long as the program runs: only a lock whose program is
    // gone is stale, never one that is merely old.
    setLock->setStaleLockTime(0);
    if (!setLock->tryLock(0))
        return nullptr;
    // No running program writes this set now: a temporary file of the safe
    // writer is what a kill left halfway through a rename, and an origin
    // without its copy one left before the copy was written.
    const QDir dir(folder);
    const QString name = QFileInfo(setBase).fileName();
    for (const QString &extension : {CopyExtension, OriginExtension}) {
        for (const QString &partial : dir.entryList({name + extension + QStringLiteral(".*")}, QDir::Files))
            QFile::remove(dir.filePath(partial));
    }
    if (!QFileInfo::exists(setBase + CopyExtension))
        QFile::remove(setBase + OriginExtension);
    return setLock;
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
