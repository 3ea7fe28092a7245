#include "files/regularfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void SetReason(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
}

// The system has a word for a folder, but none for a pipe or a device.
QString NotRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return qt_error_string(EISDIR);
    return QCoreApplication::translate("RegularFile", "Only an ordinary file can be read, not a pipe or a device.");
}

} // namespace

namespace RegularFile {

bool OpenForReading(QFile &file, QString *reason)
{
    Q_ASSERT(!file.isOpen());
    const QByteArray path = QFile::encodeName(file.fileName());
    // Looked at first, so that a pipe is never opened at all: its writer
    // would take even a brief open for a reader.
    struct stat named;
    if (::stat(path.constData(), &named) != 0) {
        SetReason(reason, qt_error_string(errno));
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        SetReason(reason, NotRegular(named.st_mode));
        return false;
    }
    // Opened without waiting, and what was opened is checked again: the name
    // may have been given to a pipe in between.
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        SetReason(reason, qt_error_string(errno));
        return false;
    }
    struct stat opened;
    const bool examined = ::fstat(descriptor, &opened) == 0;
    if (!examined || !S_ISREG(opened.st_mode)) {
        SetReason(reason, examined ? NotRegular(opened.st_mode) : qt_error_string(errno));
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        SetReason(reason, file.errorString());
        return false;
    }
    return true;
}

} // namespace RegularFile
