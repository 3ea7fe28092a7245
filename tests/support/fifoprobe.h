#ifndef FIFOPROBE_H
#define FIFOPROBE_H

#include <QString>

#include <atomic>
#include <thread>

// A FIFO that tells whether the program tried to read it. Opening a FIFO
// for reading blocks until a writer comes, so the probe plays the writer: it
// keeps trying to open the other end and, once a reader holds it, notes the
// fact and closes at once, so the reader sees an empty file instead of
// hanging the test.
class FifoProbe
{
public:
    // Makes the FIFO at `path`; Valid() tells whether that worked.
    explicit FifoProbe(const QString &path);
    ~FifoProbe();
    FifoProbe(const FifoProbe &) = delete;
    FifoProbe &operator=(const FifoProbe &) = delete;

    bool Valid() const { return valid; }
    QString Path() const { return path; }
    bool WasOpened() const { return opened.load(); }

private:
    QString path;
    bool valid = false;
    std::atomic<bool> stop{false};
    std::atomic<bool> opened{false};
    std::thread watcher;
};

#endif // FIFOPROBE_H
