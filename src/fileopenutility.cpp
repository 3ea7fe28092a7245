#include "fileopenutility.h"

FileOpenUtility::FileOpenUtility(FileOpenHandler *handler) : handler(handler), modified(false) {}

bool FileOpenUtility::NewFile()
{
    fileName = tr("Untitled");
    modified = false;
    handler->OnFileStateChanged(fileName, modified);
    return true;
}
bool FileOpenUtility::OpenFile() { return false; }
bool FileOpenUtility::OpenFile(const QString &) { return false; }
bool FileOpenUtility::SaveFile() { return false; }
bool FileOpenUtility::SaveFileAs() { return false; }
bool FileOpenUtility::CloseFile() { return true; }
QString FileOpenUtility::FileName() const { return fileName; }
