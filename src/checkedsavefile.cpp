#include "checkedsavefile.h"

CheckedSaveFile::CheckedSaveFile(const QString &fileName) : file(fileName)
{
    file.setDirectWriteFallback(true);
}

// Never left to QSaveFile's destructor: in direct write mode it would remove
// the target itself.
CheckedSaveFile::~CheckedSaveFile()
{
    if (file.isOpen())
        Commit(false);
}

bool CheckedSaveFile::Open(OpenMode fileMode)
{
    failed = false;
    if (!file.open(fileMode)) {
        setErrorString(file.errorString());
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

bool CheckedSaveFile::Commit(bool written)
{
    if (!file.isOpen())
        return false;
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

qint64 CheckedSaveFile::readData(char *, qint64)
{
    return -1;
}

// A short write is retried with the rest, so that the reason (a full disk,
// a size limit) is reported by the write that gets nothing through.
qint64 CheckedSaveFile::writeData(const char *data, qint64 size)
{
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

// QFileDevice::flush() stops at a short write without giving a reason;
// flushing again until nothing more gets through leaves the reason of the
// write that failed outright.
bool CheckedSaveFile::Flush()
{
    qint64 pending = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 left = file.bytesToWrite();
        if (left == 0 || left >= pending)
            return false;
        pending = left;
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
