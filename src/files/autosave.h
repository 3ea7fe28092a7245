#ifndef AUTOSAVE_H
#define AUTOSAVE_H

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>

class Controller;
class QLockFile;

// Copies the document aside while it has unsaved changes, so that a run that
// does not end cleanly leaves them to be recovered at the next start. The
// copy lives in its own folder, never beside the user's file; it goes as
// soon as the document has no unsaved changes and when the program ends.
//
// Each running program holds a lock on one set of files in the folder, so
// that a second one never takes the copy of a first one still running; the
// lock of a program that was killed is free again, and every copy in a free
// set is offered at the next start.
class AutoSave : public QObject
{
    Q_OBJECT
public:
    AutoSave(Controller &controller, const QString &folder, QObject *parent = nullptr);
    ~AutoSave() override;

    // How often the copy is written while there are unsaved changes; 0 never.
    void SetInterval(int seconds);
    // The open document's file (empty for a new document) and whether it has
    // unsaved changes.
    void SetDocument(const QString &path, bool modified);

    // A copy that a run which did not end cleanly left: the file to read and
    // the document's own file (empty for a new document).
    struct Copy
    {
        QString file;
        QString documentPath;
    };
    // Every copy left behind, each held by this run until it is adopted,
    // discarded or left, so that no other program starting meanwhile takes
    // it too. What a kill left half written goes on the way.
    QList<Copy> LeftBehind();
    // The copy was opened as the document: it is this run's now.
    void Adopt(const Copy &copy);
    // Removes the copy.
    void Discard(const Copy &copy);
    // Keeps the copy for the next start.
    void Leave(const Copy &copy);

    // Writes the copy now; false when it could not be written.
    bool Write();
    // Where the copy is written; empty until a set of files is locked.
    QString CopyFile() const;

private:
    // Locks the first set of files that no running program holds and that
    // holds no copy left behind.
    bool Claim();
    // Removes this run's copy.
    void Discard();
    QString SetPath(int set) const;
    // The lock of the set of files at `setBase` (its path without an
    // extension), or null while a running program holds it. Whatever a
    // killed run left unfinished in the set goes once it is locked.
    std::unique_ptr<QLockFile> TryLock(const QString &setBase);
    QString OriginFile() const;
    bool WriteOrigin();

    Controller &controller;
    const QString folder;
    QTimer timer;
    std::unique_ptr<QLockFile> lock;
    // The locks of the copies left behind that are not settled yet, by copy file.
    std::map<QString, std::unique_ptr<QLockFile>> held;
    // The locked set's path without its extension.
    QString base;
    QString documentPath;
    bool modified = false;
    // The copy on disk is this run's to remove.
    bool owned = false;
    // The document file named beside the copy on disk.
    std::optional<QString> writtenOrigin;
};

#endif // AUTOSAVE_H
