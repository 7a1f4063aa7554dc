#include "PixelBands.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <latch>
#include <memory>

namespace {

// Below this many pixels a band costs less than handing it to another thread.
constexpr qint64 MinimumBandPixels = 32 * 1024;
// More bands than threads, so that a thread that starts late or runs slowly is made up for.
constexpr int BandsPerThread = 4;

struct TBandQueue {
    TBandQueue(int rows, int bands, const std::function<void(int, int)> &work)
        : rows(rows), bands(bands), work(&work), unfinished(bands)
    {
    }

    // Runs bands until none is left to take. work is only touched for a band taken here, and
    // the caller waits for every band, so it is still alive then.
    void Drain()
    {
        for (int band = next++; band < bands; band = next++) {
            (*work)(FirstRow(band), FirstRow(band + 1));
            unfinished.count_down();
        }
    }

    int FirstRow(int band) const { return int(qint64(rows) * band / bands); }

    const int rows;
    const int bands;
    const std::function<void(int, int)> *work;
    std::atomic<int> next{0};
    std::latch unfinished;
};

} // namespace

TPixelRows PixelRows(QImage &picture)
{
    uchar *bits = picture.bits();
    return {reinterpret_cast<uint32_t *>(bits), picture.bytesPerLine() / 4, picture.width(),
            picture.height()};
}

TConstPixelRows PixelRows(const QImage &picture)
{
    return {reinterpret_cast<const uint32_t *>(picture.constBits()), picture.bytesPerLine() / 4,
            picture.width(), picture.height()};
}

QImage InProcessingFormat(const QImage &picture)
{
    const QImage::Format format = picture.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

void PrepareTarget(QImage &target, int width, int height, QImage::Format format)
{
    if (target.width() != width || target.height() != height || target.format() != format || !target.isDetached())
        target = QImage(width, height, format);
}

void ForEachRowBand(int rows, qint64 pixelsPerRow, const std::function<void(int, int)> &work)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const qint64 bandsBySize = qint64(rows) * pixelsPerRow / MinimumBandPixels;
    const int threads = std::max(1, pool->maxThreadCount());
    const int bands = int(std::min<qint64>({bandsBySize, qint64(threads) * BandsPerThread, rows}));
    if (threads == 1 || bands <= 1) {
        if (rows > 0)
            work(0, rows);
        return;
    }
    // Helpers that start after every band is taken find nothing to do; the queue outlives them.
    auto queue = std::make_shared<TBandQueue>(rows, bands, work);
    for (int helper = 1; helper < std::min(threads, bands); ++helper)
        pool->start([queue] { queue->Drain(); });
    queue->Drain();
    queue->unfinished.wait();
}

void CopyPixels(const TConstPixelRows &from, int left, int top, const TPixelRows &to)
{
    ForEachRowBand(to.height, to.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            std::memcpy(to.Row(y), from.Row(top + y) + left, size_t(to.width) * 4);
    });
}
