/*
 * Runs the open document's lifecycle on behalf of a FileOpenHandler. New and Open first go through
 * CloseFile, which may ask to save, and then ask the handler to do the work. Each success ends in
 * SetState, which records the name and whether it is a file on disk, clears the modified flag and
 * tells the handler. A failed open falls back to a new document, because the old one is already
 * closed by then.
 */
#include "fileopenutility.h"

#include <QFileInfo>

#include "prompt.h"

FileOpenUtility::FileOpenUtility(FileOpenHandler *handler) : handler(handler), modified(false) {}

// The modified flag is cleared on every state change, and the handler always hears the result.
void FileOpenUtility::SetState(const QString &name, bool onDisk)
{
    fileName = name;
    hasFile = onDisk;
    modified = false;
    handler->OnFileStateChanged(fileName, modified);
}

bool FileOpenUtility::NewFile()
{
    if (!CloseFile() || !handler->OnNewFile())
        return false;
    // "Untitled" is not on disk, so the next Save goes to Save As.
    SetState(tr("Untitled"), false);
    return true;
}

bool FileOpenUtility::OpenFile()
{
    const QString path = Prompt::OpenFileName(nullptr, QString(), tr("Lumora File (*.lmr)"));
    // An empty path means the picker was cancelled.
    if (path.isEmpty())
        return false;
    return OpenFile(path);
}

bool FileOpenUtility::OpenFile(const QString &path)
{
    if (!CloseFile())
        return false;
    if (!handler->OnOpenFile(path)) {
        // The old document is already closed, so a new, unmodified one takes its place.
        NewFile();
        return false;
    }
    SetState(path, true);
    return true;
}

bool FileOpenUtility::SaveFile()
{
    // A document that was never saved, or whose file is gone, is saved by asking for a name.
    if (!hasFile || !QFileInfo::exists(fileName))
        return SaveFileAs();
    if (!handler->OnSaveFile(fileName))
        return false;
    SetState(fileName, true);
    return true;
}

bool FileOpenUtility::SaveFileAs()
{
    const QFileInfo current(fileName);
    // The picker starts beside the current file only when that file exists.
    const QString startDir = hasFile && current.exists() ? current.absolutePath() : QString();
    const QString path = Prompt::SaveFileName(nullptr, startDir, tr("Lumora File (*.lmr)"));
    if (path.isEmpty() || !handler->OnSaveFile(path))
        return false;
    SetState(path, true);
    return true;
}

bool FileOpenUtility::CloseFile()
{
    // Yes saves first and a failed save stops the close, No drops the changes, and Cancel stops
    // the close.
    if (modified) {
        const QMessageBox::StandardButton answer = Prompt::Question(
            nullptr, tr("File %1 been modified. \nDo you want to save it?").arg(fileName),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes && !SaveFile())
            return false;
    }
    if (!handler->OnCloseFile())
        return false;
    SetState(QString(), false);
    return true;
}

QString FileOpenUtility::FileName() const
{
    return fileName;
}

std::optional<QString> DocumentArgument(const QStringList &arguments)
{
    // The search starts at index 1 to skip the program name. ["app","-open","a.lmr"] gives
    // "a.lmr", and ["app","-open"] gives nothing.
    const qsizetype option = arguments.indexOf(QStringLiteral("-open"), 1);
    if (option < 0 || option + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(option + 1);
}
