/*
 * Creates a FIFO and starts a thread that tries every 5 ms to open its writing end, setting opened
 * once a reader holds the other end. The destructor stops and joins that thread before it removes
 * the FIFO.
 */
#include "fifoprobe.h"

#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoProbe::FifoProbe(const QString &path) : path(path)
{
    const QByteArray native = QFile::encodeName(path);
    valid = mkfifo(native.constData(), 0600) == 0;
    if (!valid)
        return;
    watcher = std::thread([this, native] {
        while (!stop.load()) {
            // Without a reader this fails at once with ENXIO.
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                opened = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoProbe::~FifoProbe()
{
    stop = true;
    // Joined before the members go, since the thread reads stop and writes opened.
    if (watcher.joinable())
        watcher.join();
    if (valid)
        QFile::remove(path);
}
