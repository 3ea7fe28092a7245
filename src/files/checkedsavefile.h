#ifndef CHECKEDSAVEFILE_H
#define CHECKEDSAVEFILE_H

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>

#include <sys/types.h>

// A file that is replaced whole or not at all. Writers write to this device;
// everything goes to a temporary file beside the target, which takes the
// target's place only once every byte has reached the disk. QSaveFile alone
// keeps up to 16 KB buffered, so a write that fails only when the buffer is
// flushed inside commit() would still be renamed over the old file, and a
// short write reports no error at all; here each write must be taken whole
// and the buffer is flushed and checked before the rename.
//
// In a folder where no temporary file can be made, an existing file the user
// may write is replaced in place: what is written is kept in memory until
// the end, and the file is touched only once the disk has given room for
// all of it. A disk too full for the new content leaves the old file whole.
//
// A pipe or a character device named as the target (a FIFO another program
// reads, /dev/null, /dev/stdout) is never replaced, which would leave a
// regular file in its place: it is written through as a stream, and what
// reached it stays there whatever follows. A pipe that no program reads is
// refused rather than waited on, and so are block devices and sockets.
class CheckedSaveFile : public QIODevice
{
public:
    explicit CheckedSaveFile(const QString &fileName);
    ~CheckedSaveFile() override;
    CheckedSaveFile(const CheckedSaveFile &) = delete;
    CheckedSaveFile &operator=(const CheckedSaveFile &) = delete;

    // Opens for writing; fileMode goes to the file underneath (QIODevice::Text
    // for text). False, with errorString() set, when it cannot be opened.
    bool Open(OpenMode fileMode = WriteOnly);

    // Replaces the target when written is true (the caller's own writer saw
    // no failure) and every write reached the file; otherwise discards what
    // was written. errorString() tells why it failed.
    bool Commit(bool written = true);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool OpenInPlace();
    bool CommitInPlace();
    void CloseInPlace();
    bool OpenStream(mode_t type);
    qint64 WriteStream(const char *data, qint64 size);
    bool Flush();
    void Fail();

    QSaveFile file;
    // The target written in place: its descriptor while open (else -1), and
    // all that is to go into it.
    int inPlace = -1;
    QByteArray pending;
    // The pipe or device written through while open, else -1.
    int stream = -1;
    bool failed = false;
};

#endif // CHECKEDSAVEFILE_H
