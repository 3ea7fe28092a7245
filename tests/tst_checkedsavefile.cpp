// A pipe or a device named as the target of a save is written through or
// refused, never replaced by a regular file; no open waits for a reader.

#include <QtTest>

#include <QTemporaryDir>

#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "files/checkedsavefile.h"

namespace {

// What the target's name stands for, and who reads it.
enum class Target { Device, PipeRead, PipeUnread, PipeLeft, Socket };

// The kind of file at `path` (S_IFMT bits), or 0 when there is none.
mode_t KindOf(const QString &path)
{
    struct stat named;
    return ::lstat(QFile::encodeName(path).constData(), &named) == 0 ? named.st_mode & S_IFMT : 0;
}

// Binds a socket at `path` and keeps it while this lives.
class SocketFile
{
public:
    explicit SocketFile(const QString &path)
    {
        descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        if (descriptor < 0 || size_t(native.size()) >= sizeof address.sun_path)
            return;
        qstrcpy(address.sun_path, native.constData());
        bound = ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~SocketFile()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    SocketFile(const SocketFile &) = delete;
    SocketFile &operator=(const SocketFile &) = delete;

    bool bound = false;

private:
    int descriptor = -1;
};

} // namespace

Q_DECLARE_METATYPE(Target)

class TestCheckedSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void specialTargetStays_data();
    void specialTargetStays();
};

void TestCheckedSaveFile::specialTargetStays_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("committed");
    // A part of the reason when it failed.
    QTest::addColumn<QString>("reason");

    QTest::newRow("character device") << Target::Device << true << true << QString();
    QTest::newRow("pipe with a reader") << Target::PipeRead << true << true << QString();
    QTest::newRow("pipe nobody reads") << Target::PipeUnread << false << false << "No program is reading";
    QTest::newRow("pipe whose reader left") << Target::PipeLeft << true << false << "stopped reading";
    QTest::newRow("socket") << Target::Socket << false << false << "not a block device or a socket";
}

void TestCheckedSaveFile::specialTargetStays()
{
    QFETCH(Target, target);
    QFETCH(bool, opens);
    QFETCH(bool, committed);
    QFETCH(QString, reason);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("target"));
    const QByteArray native = QFile::encodeName(path);
    std::optional<SocketFile> socket;
    switch (target) {
    case Target::Device:
        // The null device's numbers, on a node of this folder's own.
        if (::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("No device node can be made here (it takes root).");
        break;
    case Target::PipeRead:
    case Target::PipeUnread:
    case Target::PipeLeft:
        QVERIFY(::mkfifo(native.constData(), 0600) == 0);
        break;
    case Target::Socket:
        socket.emplace(path);
        QVERIFY(socket->bound);
        break;
    }
    const mode_t kind = KindOf(path);

    // Opened without waiting for a writer; the save then finds its reader.
    int reader = -1;
    if (target == Target::PipeRead || target == Target::PipeLeft) {
        reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
    }
    const QByteArray bytes("through the pipe\n");
    {
        CheckedSaveFile file(path);
        QCOMPARE(file.Open(), opens);
        if (target == Target::PipeLeft) {
            ::close(reader);
            reader = -1;
        }
        if (opens) {
            // A reader that left must not end this program with SIGPIPE.
            const bool wrote = file.write(bytes) == bytes.size();
            QCOMPARE(file.Commit(wrote), committed);
        }
        QVERIFY2(file.errorString().contains(reason), qPrintable(file.errorString()));
    }
    if (reader >= 0) {
        QByteArray read(256, '\0');
        const ssize_t count = ::read(reader, read.data(), size_t(read.size()));
        ::close(reader);
        QCOMPARE(read.left(int(count)), bytes);
    }
    QCOMPARE(KindOf(path), kind);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("target")));
}

QTEST_GUILESS_MAIN(TestCheckedSaveFile)
#include "tst_checkedsavefile.moc"
