/*
 * Runs the life of the one open document. Each command first closes the current document through
 * CloseFile, which may ask to save, and then asks the handler to do the work. On success SetState
 * records the naming and path, clears the modified flag and reports both to the handler.
 * Successful reads and writes also emit fileUsed. Every question and chooser goes through Prompt,
 * so scripted tests drive the same paths.
 */
#include "files/fileopenutility.h"

#include <QDir>
#include <QFileInfo>

#include "files/prompt.h"

// The flag starts false and the naming None, so the first CloseFile asks nothing.
FileOpenUtility::FileOpenUtility(FileOpenHandler *handler) : handler(handler), modified(false) {}

// Always clears modified; a caller that wants the document marked modified, as Recover does, must
// set the flag again afterwards.
void FileOpenUtility::SetState(Naming newNaming, const QString &path)
{
    naming = newNaming;
    fileName = path;
    modified = false;
    handler->OnFileStateChanged(FileName(), modified);
}

bool FileOpenUtility::NewFile()
{
    // Both the close and the handler's new must succeed; if OnNewFile refuses, the naming stays
    // None as CloseFile left it.
    if (!CloseFile() || !handler->OnNewFile())
        return false;
    SetState(Naming::Untitled);
    return true;
}

bool FileOpenUtility::OpenFile()
{
    const QString path = Prompt::OpenFileName(nullptr, QString(), tr("Lumora File (*.lmr)"));
    if (path.isEmpty())
        return false;
    return OpenFile(path);
}

bool FileOpenUtility::OpenFile(const QString &path)
{
    // A failed read has already left a new Untitled document through Read, so no state is set here
    // and fileUsed is not emitted.
    if (!CloseFile() || !Read(path))
        return false;
    SetState(Naming::File, path);
    emit fileUsed(path);
    return true;
}

bool FileOpenUtility::Read(const QString &path)
{
    if (handler->OnOpenFile(path))
        return true;
    // Whatever a failed read left behind is no work of the user's, and the
    // file it came from is unchanged: there is nothing to save.
    modified = false;
    // Because modified was just cleared, the CloseFile inside NewFile asks no save question.
    NewFile();
    return false;
}

bool FileOpenUtility::SaveFile()
{
    // An untitled document, or a file removed since it was used, has no place to save to, so the
    // user is asked for one.
    if (naming != Naming::File || !QFileInfo::exists(fileName))
        return SaveFileAs();
    if (!handler->OnSaveFile(fileName))
        return false;
    SetState(Naming::File, fileName);
    emit fileUsed(fileName);
    return true;
}

bool FileOpenUtility::SaveFileAs()
{
    const QFileInfo current(fileName);
    // Starts in the current file's folder only while that file still exists; otherwise the dialog
    // picks its own.
    QString startDir = naming == Naming::File && current.exists() ? current.absolutePath() : QString();
    QString path;
    // An empty path from DocumentPath means the user kept an existing file, so the chooser opens
    // again in the folder just chosen.
    while (path.isEmpty()) {
        const QString chosen = Prompt::SaveFileName(nullptr, startDir, tr("Lumora File (*.lmr)"));
        if (chosen.isEmpty())
            return false;
        path = DocumentPath(chosen);
        startDir = QFileInfo(chosen).absolutePath();
    }
    if (!handler->OnSaveFile(path))
        return false;
    SetState(Naming::File, path);
    emit fileUsed(path);
    return true;
}

QString FileOpenUtility::DocumentPath(const QString &chosen)
{
    // Without the extension the document would not show in Open's list.
    if (!QFileInfo(chosen).suffix().isEmpty())
        return chosen;
    // For example "cup" becomes "cup.lmr", while "cup.txt" is returned unchanged above.
    const QString path = chosen + QStringLiteral(".lmr");
    // The file dialog asked about replacing the name as typed, not this one.
    if (!QFileInfo::exists(path))
        return path;
    const QMessageBox::StandardButton answer = Prompt::Question(
        nullptr, tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? path : QString();
}

bool FileOpenUtility::CloseFile()
{
    // Cancel stops the close, and so does a Yes whose save fails or is cancelled; No drops the
    // changes.
    if (modified) {
        const QMessageBox::StandardButton answer = Prompt::Question(
            nullptr, tr("File %1 been modified. \nDo you want to save it?").arg(FileName()),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes && !SaveFile())
            return false;
    }
    if (!handler->OnCloseFile())
        return false;
    SetState(Naming::None);
    return true;
}

FileOpenUtility::Recovery FileOpenUtility::Recover(const QString &copy, const QString &path)
{
    const QString name = path.isEmpty() ? tr("Untitled") : QDir::toNativeSeparators(path);
    const QMessageBox::StandardButton answer = Prompt::Question(
        nullptr, tr("Lumora did not end normally last time.\nRecover the unsaved changes to %1?").arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return Recovery::Declined;
    // Another copy recovered just before may have changes to save first.
    if (!CloseFile())
        return Recovery::Kept;
    // An unreadable copy leaves a new document through Read.
    if (!Read(copy))
        return Recovery::Declined;
    SetState(path.isEmpty() ? Naming::Untitled : Naming::File, path);
    // SetState cleared the flag, so it is set again and reported once more.
    modified = true;
    handler->OnFileStateChanged(FileName(), modified);
    return Recovery::Recovered;
}

QString FileOpenUtility::FileName() const
{
    return naming == Naming::Untitled ? tr("Untitled") : fileName;
}

std::optional<QString> DocumentArgument(const QStringList &arguments)
{
    // The search starts at index 1, past the program name. For ["lumora", "-open", "a.lmr"] it
    // finds 1 and returns "a.lmr"; for ["lumora", "-open"] 1 + 1 is not below 2, so nothing is
    // returned.
    const qsizetype option = arguments.indexOf(QStringLiteral("-open"), 1);
    if (option < 0 || option + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(option + 1);
}
