#ifndef FILEOPENUTILITY_H
#define FILEOPENUTILITY_H

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// What the document lifecycle asks of its owner.
class FileOpenHandler
{
public:
    virtual ~FileOpenHandler() = default;
    virtual bool OnNewFile() = 0;
    virtual bool OnOpenFile(const QString &path) = 0;
    virtual bool OnSaveFile(const QString &path) = 0;
    virtual bool OnCloseFile() = 0;
    virtual void OnFileStateChanged(const QString &name, bool modified) = 0;
};

// The life of the one open document: its name, the modified flag and the
// New/Open/Save/Save As/close commands with the save question.
class FileOpenUtility : public QObject
{
    Q_OBJECT
public:
    explicit FileOpenUtility(FileOpenHandler *handler);

    bool NewFile();
    bool OpenFile();
    bool OpenFile(const QString &path);
    bool SaveFile();
    bool SaveFileAs();
    bool CloseFile();
    // What became of a copy of unsaved changes offered at start.
    enum class Recovery {
        Recovered,  // opened as its document, its changes still unsaved
        Declined,   // not wanted, or unreadable
        Kept,       // the document open before stays: the copy waits for the next start
    };
    // Offers the copy of unsaved changes that a run which did not end left
    // behind, made of the document `path` (empty: a new document). Yes opens
    // the copy as that document, after the open one has been closed.
    Recovery Recover(const QString &copy, const QString &path);
    // The name to show: the file's path, or "Untitled" in the language of
    // the moment for a new document.
    QString FileName() const;

    FileOpenHandler *handler;
    // The path the document was read from or written to; empty while it has none.
    QString fileName;
    bool modified;

signals:
    // The document was read from or written to the file.
    void fileUsed(const QString &path);

private:
    enum class Naming { None, Untitled, File };
    void SetState(Naming naming, const QString &path = QString());
    // Reads the file in place of the closed document; one that cannot be
    // read leaves a new document.
    bool Read(const QString &path);
    // The chosen name, with the documents' extension when it has none;
    // empty when the user keeps a file of that name.
    QString DocumentPath(const QString &chosen);

    // A new document carries no name of its own: "Untitled" is worded when
    // shown, so that it follows a change of language, and a file of that
    // name is never taken for the document's.
    Naming naming = Naming::None;
};

// The document named on the command line by "-open PATH": the argument after
// the first exact "-open"; nothing when the option or its path is missing.
std::optional<QString> DocumentArgument(const QStringList &arguments);

#endif // FILEOPENUTILITY_H
