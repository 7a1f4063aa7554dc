#pragma once

#include <QImage>

#include <cstdint>
#include <functional>

// Row access to a picture in 32-bit pixels, taken once on the calling thread so that worker
// threads never call into QImage (whose non-const accessors are not thread-safe).
struct TPixelRows {
    uint32_t *bits;
    qsizetype stride; // in pixels
    int width;
    int height;

    uint32_t *Row(int y) const { return bits + y * stride; }
};

struct TConstPixelRows {
    const uint32_t *bits;
    qsizetype stride; // in pixels
    int width;
    int height;

    const uint32_t *Row(int y) const { return bits + y * stride; }
};

// The picture must already be in Format_RGB32 or Format_ARGB32; these detach it first.
TPixelRows PixelRows(QImage &picture);
TConstPixelRows PixelRows(const QImage &picture);

// The picture itself when it is in Format_RGB32 or Format_ARGB32, else converted to
// Format_ARGB32 when it has an alpha channel and to Format_RGB32 when not.
QImage InProcessingFormat(const QImage &picture);

// target made width x height in the given format, keeping its buffer when it already has that
// size and format and nobody else holds it, so that repeated operations do not pay a fresh
// allocation each time (a buffer shared with another picture would be copied before writing).
void PrepareTarget(QImage &target, int width, int height, QImage::Format format);

// Runs work(firstRow, endRow) over row bands that together cover 0..rows. Small jobs run on the
// calling thread; large ones are spread over the global QThreadPool, with the calling thread
// taking bands too (so it never waits on a pool that is busy elsewhere). pixelsPerRow tells
// how much work a row is. Every row is computed by one call alone, so results do not depend on
// the number of threads.
void ForEachRowBand(int rows, qint64 pixelsPerRow, const std::function<void(int, int)> &work);

// Copies the block of from whose top-left pixel is (left, top) and whose size is to's.
void CopyPixels(const TConstPixelRows &from, int left, int top, const TPixelRows &to);
