#include "files/checkedsavefile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NotWritable()
{
    return QCoreApplication::translate(
        "CheckedSaveFile", "Only an ordinary file, a pipe or a character device can be written, not a block device or a socket.");
}

// A reader that goes away makes a write to its pipe raise SIGPIPE, whose
// default ends the whole program, the window and its unsaved changes with
// it. The signal is held back on this thread during the write, and the one
// the write raised is taken back, so that the write fails with EPIPE instead.
ssize_t WriteHoldingBackSigpipe(int descriptor, const char *data, size_t size)
{
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &sigpipe, &previous);
    ssize_t count;
    do {
        count = ::write(descriptor, data, size);
    } while (count < 0 && errno == EINTR);
    const int error = errno;
    if (count < 0 && error == EPIPE && !pendingBefore) {
        const timespec now{0, 0};
        while (sigtimedwait(&sigpipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return count;
}

} // namespace

CheckedSaveFile::CheckedSaveFile(const QString &fileName) : file(fileName)
{
    // Qt's own fallback truncates the target before a byte of the new
    // content is written; OpenInPlace() takes its place.
    file.setDirectWriteFallback(false);
}

CheckedSaveFile::~CheckedSaveFile()
{
    if (isOpen())
        Commit(false);
}

bool CheckedSaveFile::Open(OpenMode fileMode)
{
    failed = false;
    // Looked at first: the temporary file would be renamed over whatever
    // the name stands for. A folder is refused by the file underneath.
    struct stat target;
    const bool special = ::stat(QFile::encodeName(file.fileName()).constData(), &target) == 0
                         && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
    const bool opened = special ? OpenStream(target.st_mode) : file.open(fileMode) || OpenInPlace();
    return opened && QIODevice::open(WriteOnly | Unbuffered);
}

// Opened without waiting: a pipe nobody reads would block an open for
// writing until a reader came, which may be never. What was opened is looked
// at again, as the name may have been given to something else in between.
bool CheckedSaveFile::OpenStream(mode_t type)
{
    if (!S_ISCHR(type) && !S_ISFIFO(type)) {
        setErrorString(NotWritable());
        return false;
    }
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        setErrorString(errno == ENXIO && S_ISFIFO(type)
                           ? QCoreApplication::translate("CheckedSaveFile", "No program is reading from the pipe.")
                           : qt_error_string(errno));
        return false;
    }
    struct stat opened;
    if (::fstat(descriptor, &opened) != 0 || (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode))) {
        setErrorString(NotWritable());
        ::close(descriptor);
        return false;
    }
    // Its reader sets the pace from now on.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    stream = descriptor;
    return true;
}

// Keeps the reason why no temporary file could be made when the target
// cannot be written in place either: the folder is what stops the save.
bool CheckedSaveFile::OpenInPlace()
{
    setErrorString(file.errorString());
    // Never created here, never truncated, and not waited on: a pipe given
    // as the target would block an open for writing until a reader came.
    const int descriptor = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat target;
    if (::fstat(descriptor, &target) != 0 || !S_ISREG(target.st_mode)) {
        ::close(descriptor);
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    inPlace = descriptor;
    pending.clear();
    setErrorString(QString());
    return true;
}

bool CheckedSaveFile::Commit(bool written)
{
    if (!isOpen())
        return false;
    if (stream >= 0) {
        // What was written cannot be taken back; a close that fails loses
        // what the device still held.
        const bool closed = ::close(stream) == 0;
        if (!closed && !failed)
            setErrorString(qt_error_string(errno));
        stream = -1;
        close();
        return written && closed && !failed;
    }
    if (inPlace >= 0) {
        const bool committed = written && CommitInPlace();
        CloseInPlace();
        close();
        return committed;
    }
    if (!failed && !Flush())
        Fail();
    if (!written || failed) {
        if (!failed)
            setErrorString(file.errorString());
        file.cancelWriting();
        file.commit();
        close();
        return false;
    }
    const bool committed = file.commit();
    if (!committed)
        setErrorString(file.errorString());
    close();
    return committed;
}

// The old content is overwritten only after the file system has reserved
// room for the whole new content, so that a full disk (or a size limit)
// stops the save while the old file is still whole; a file that grew while
// the room was being sought is cut back to its old length.
bool CheckedSaveFile::CommitInPlace()
{
    Q_ASSERT(inPlace >= 0);
    struct stat before;
    if (::fstat(inPlace, &before) != 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    const qint64 size = pending.size();
    if (size > 0) {
        const int refused = ::posix_fallocate(inPlace, 0, size);
        if (refused != 0) {
            const bool cutBack = size <= before.st_size || ::ftruncate(inPlace, before.st_size) == 0;
            setErrorString(qt_error_string(cutBack ? refused : errno));
            return false;
        }
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = ::pwrite(inPlace, pending.constData() + done, size_t(size - done), done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            setErrorString(qt_error_string(count < 0 ? errno : ENOSPC));
            return false;
        }
        done += count;
    }
    if ((before.st_size > size && ::ftruncate(inPlace, size) != 0) || ::fsync(inPlace) != 0) {
        setErrorString(qt_error_string(errno));
        return false;
    }
    return true;
}

void CheckedSaveFile::CloseInPlace()
{
    ::close(inPlace);
    inPlace = -1;
    pending = QByteArray();
}

qint64 CheckedSaveFile::readData(char *, qint64)
{
    return -1;
}

// A short write is retried with the rest, so that the reason (a full disk,
// a size limit) is reported by the write that gets nothing through.
qint64 CheckedSaveFile::writeData(const char *data, qint64 size)
{
    if (stream >= 0)
        return WriteStream(data, size);
    if (inPlace >= 0) {
        pending.append(data, size);
        return size;
    }
    if (failed)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const qint64 count = file.write(data + done, size - done);
        if (count <= 0) {
            Fail();
            return -1;
        }
        done += count;
    }
    return done;
}

qint64 CheckedSaveFile::WriteStream(const char *data, qint64 size)
{
    if (failed)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t count = WriteHoldingBackSigpipe(stream, data + done, size_t(size - done));
        if (count <= 0) {
            failed = true;
            setErrorString(count < 0 && errno == EPIPE
                               ? QCoreApplication::translate("CheckedSaveFile",
                                                             "The program reading from the pipe stopped reading.")
                               : qt_error_string(count < 0 ? errno : ENOSPC));
            return -1;
        }
        done += count;
    }
    return done;
}

// QFileDevice::flush() stops at a short write without giving a reason;
// flushing again until nothing more gets through leaves the reason of the
// write that failed outright.
bool CheckedSaveFile::Flush()
{
    qint64 buffered = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 left = file.bytesToWrite();
        if (left == 0 || left >= buffered)
            return false;
        buffered = left;
    }
    return file.error() == QFileDevice::NoError;
}

void CheckedSaveFile::Fail()
{
    if (failed)
        return;
    failed = true;
    Flush();
    setErrorString(file.errorString());
}
