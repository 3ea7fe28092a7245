#include "output/stripimage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "output/pngrowwriter.h"

namespace {

// Encodes the drawn strips on a thread of its own, so that drawing one strip
// and encoding the one before share the machine's cores. A strip goes over
// once drawn and comes back to be drawn into again once its rows are
// encoded; only a few strips ever exist.
class StripEncoder
{
public:
    StripEncoder(PngRowWriter &writer, const QSize &stripSize) : writer(writer)
    {
        // Drawn straight in the encoder's byte order, which spares the
        // encoding thread a pass over every pixel; the pixels are the same
        // as drawn into 32 bits.
        for (QImage &strip : strips) {
            strip = QImage(stripSize, QImage::Format_RGB888);
            if (strip.isNull())
                failed = true;
            blank.push_back(&strip);
        }
        thread = std::thread([this] { Run(); });
    }

    ~StripEncoder() { Finish(); }

    StripEncoder(const StripEncoder &) = delete;
    StripEncoder &operator=(const StripEncoder &) = delete;

    // A strip to draw into, once one is free; null once encoding has failed.
    QImage *Blank()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return failed || !blank.empty(); });
        if (failed)
            return nullptr;
        QImage *strip = blank.front();
        blank.pop_front();
        return strip;
    }

    // Hands over a strip whose first `rows` rows are drawn.
    void Encode(QImage *strip, int rows)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            drawn.emplace_back(strip, rows);
        }
        changed.notify_all();
    }

    // Waits until every strip handed over is encoded; false if any failed.
    bool Finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
        return !failed;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return closing || !drawn.empty(); });
            if (drawn.empty())
                return;
            const auto [strip, rows] = drawn.front();
            drawn.pop_front();
            // After a failure the remaining strips are only given back.
            if (!failed) {
                lock.unlock();
                const bool appended = writer.Append(*strip, rows);
                lock.lock();
                failed = !appended;
            }
            blank.push_back(strip);
            changed.notify_all();
        }
    }

    PngRowWriter &writer;
    std::array<QImage, 3> strips;
    std::deque<QImage *> blank;
    std::deque<std::pair<QImage *, int>> drawn;
    bool failed = false;
    bool closing = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
};

} // namespace

StripImage::StripImage(const QSize &size, Draw draw, int stripRows)
    : size(size), draw(std::move(draw)), stripRows(std::max(1, stripRows))
{
}

QSize StripImage::Size() const
{
    return size;
}

bool StripImage::Write(QIODevice *device, const std::function<bool(int rows)> &progress) const
{
    const qint64 rowBytes = std::max<qint64>(1, qint64(size.width()) * 3);
    const int rowsPerStrip = int(std::clamp<qint64>(StripBytes / rowBytes, 1, stripRows));
    PngRowWriter writer(device);
    if (!writer.Begin(size))
        return false;
    StripEncoder encoder(writer, QSize(size.width(), std::min(rowsPerStrip, size.height())));
    // Each strip is drawn at the same scale and a whole number of rows
    // further down, so every pixel comes out as in one drawing of the whole.
    for (int top = 0; top < size.height(); top += rowsPerStrip) {
        QImage *strip = encoder.Blank();
        if (!strip)
            break;
        const int rows = std::min(rowsPerStrip, size.height() - top);
        strip->fill(Qt::white);
        QPainter painter(strip);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, top, rows);
        painter.end();
        encoder.Encode(strip, rows);
        if (progress && !progress(top + rows)) {
            encoder.Finish();
            return false;
        }
    }
    if (!encoder.Finish())
        return false;
    return writer.End();
}
