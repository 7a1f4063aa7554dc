#pragma once

// Small pictures built pixel by pixel for the processor's tests.

#include "BandShrink.h"

#include <QImage>
#include <QThreadPool>

#include <cstdint>
#include <initializer_list>
#include <vector>

// A width x height picture with the given pixels (0xAARRGGBB) row by row.
inline QImage PictureOf(int width, int height, std::initializer_list<uint32_t> pixels,
                        QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    auto pixel = pixels.begin();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, *pixel++);
    return picture;
}

inline std::vector<uint32_t> PixelsOf(const QImage &picture)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            pixels.push_back(picture.pixel(x, y));
    return pixels;
}

// Each pixel tells where it is: red = x, green = y (both below 256), blue = 7.
inline QImage CoordinatePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, 7));
    return picture;
}

// Smooth shading with fine detail and every kind of colour, like a photograph; the same for the
// same size.
inline QImage PhotoLikePicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 27);
            picture.setPixel(x, y, qRgba((x * 255 / width + grain) & 0xFF, (y * 255 / height + 2 * grain) & 0xFF,
                                         ((x + y) * 3 + grain) & 0xFF, 0x80 + grain));
        }
    }
    return picture;
}

// Sets how many threads the processor may use, for the life of the object.
class TThreadCount {
public:
    explicit TThreadCount(int threads) : saved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~TThreadCount() { QThreadPool::globalInstance()->setMaxThreadCount(saved); }
    TThreadCount(const TThreadCount &) = delete;
    TThreadCount &operator=(const TThreadCount &) = delete;

private:
    int saved;
};

// The picture shrunk to size by the block averages ForEachRowBandShrinking makes, on its own.
inline QImage ShrunkByBlocks(const QImage &picture, QSize size)
{
    QImage shrunk(size, QImage::Format_RGB32);
    ForEachRowBandShrinking(PixelRows(picture), PixelRows(shrunk), [](int, int, int, int) {});
    return shrunk;
}
