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
    QString FileName() const;

    FileOpenHandler *handler;
    QString fileName;
    bool modified;

private:
    void SetState(const QString &name, bool onDisk);

    // Whether fileName names a file the document was read from or written
    // to; the "Untitled" placeholder could be a real file name too.
    bool hasFile = false;
};

// The document named on the command line by "-open PATH": the argument after
// the first exact "-open"; nothing when the option or its path is missing.
std::optional<QString> DocumentArgument(const QStringList &arguments);

#endif // FILEOPENUTILITY_H
