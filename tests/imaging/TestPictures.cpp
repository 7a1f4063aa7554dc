/*
 * Builds synthetic test pictures in memory, compares two pictures channel by channel, and reads,
 * writes or edits image files and their metadata. Each generator fills a new picture pixel by
 * pixel from a closed formula, so the same size always gives the same pixels. MakeWithAlpha starts
 * from MakePhotoLike and then adds alpha. Both comparisons walk the pixel pairs through one shared
 * helper that skips pixels transparent in both pictures. Both report 256 for pictures of different
 * sizes, a value above any channel difference in 0..255.
 */
#include "TestPictures.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

QImage MakePhotoLike(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red rises from 0 in the left column to 255 in the right one. The max(1, ...) keeps a
            // width of 1 from dividing by zero. With width 5, x = 2 gives 255*2/4 = 127.
            const int r = 255 * x / std::max(1, width - 1);
            const int g = 255 * y / std::max(1, height - 1);
            // Blue follows a sine of x + 2y, scaled from -1..1 onto 0..255. At x = y = 0 it is
            // 127.5, truncated to 127.
            const int b = static_cast<int>(127.5 + 127.5 * std::sin((x + 2 * y) / 9.0));
            // Diagonal bands of 16-pixel squares, where x/16 + y/16 is a multiple of 5, take
            // inverted red and blue. These bands give sharp edges among the smooth gradients.
            const bool edge = (x / 16 + y / 16) % 5 == 0;
            picture.setPixel(x, y, edge ? qRgb(255 - r, 40, 255 - b) : qRgb(r, g, b));
        }
    }
    return picture;
}

QImage MakeFewColours(int width, int height, int colours)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Blocks of 4 by 4 pixels cycle through the indices, and each block row starts 7
            // indices further on. With colours = 3, the block at (8, 4) gets (2 + 7) % 3 = 0.
            // colours must be at least 1, since it is the divisor.
            const int index = ((x / 4) + (y / 4) * 7) % colours;
            // Each channel multiplies the index by its own factor modulo 256. For example, index 0
            // gives (0, 0, 17) and index 1 gives (37, 91, 70).
            picture.setPixel(x, y, qRgb((index * 37) % 256, (index * 91) % 256, (index * 53 + 17) % 256));
        }
    }
    return picture;
}

QImage MakeBlackAndWhite(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The comparisons are strict, so with width 120 the square spans x 31..59.
            const bool square = x > width / 4 && x < width / 2 && y > height / 4 && y < height / 2;
            // Stripes 3 pixels wide alternate, starting with black at x = 0..2.
            const bool stripe = (x / 3) % 2 == 0;
            picture.setPixel(x, y, square || stripe ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return picture;
}

QImage MakeGreys(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The grey wraps every 256 steps, so wide pictures repeat the ramp. At (40, 10) it is
            // (280 + 30) % 256 = 54.
            const int grey = (x * 7 + y * 3) % 256;
            picture.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return picture;
}

QImage MakeWithAlpha(int width, int height)
{
    // The conversion to ARGB32 comes first so that the picture can hold the alpha values set
    // below.
    QImage picture = MakePhotoLike(width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // The upper-left quarter is fully transparent, rows just below the middle are half
            // transparent (128), and everything else is opaque. With height 80, the band covers y
            // 41..43, three rows.
            const int alpha = x < width / 4 && y < height / 4 ? 0 : (y > height / 2 && y < height / 2 + 4 ? 128 : 255);
            picture.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), alpha));
        }
    }
    return picture;
}

namespace {

// Visits the pixel pairs of two pictures of one size, passing over pixels transparent in both.
template <typename Visit>
void ForEachPixelPair(const QImage &a, const QImage &b, Visit visit)
{
    // The loops run over a's size only, so callers must check that the sizes match before calling.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pair is skipped only when both alphas are zero. One visible pixel is enough for
            // the pair to be compared.
            if (qAlpha(p) != 0 || qAlpha(q) != 0)
                visit(p, q);
        }
    }
}

} // namespace

int MaxChannelDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    ForEachPixelPair(a, b, [&](QRgb p, QRgb q) {
        // Alpha counts in this maximum, unlike in the mean below.
        worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    });
    return worst;
}

double MeanChannelDifference(const QImage &a, const QImage &b)
{
    // A null picture is refused as well, because its zero area would otherwise be the divisor
    // below.
    if (a.size() != b.size() || a.isNull())
        return 256;
    double sum = 0;
    ForEachPixelPair(a, b, [&](QRgb p, QRgb q) {
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    });
    // The divisor counts every pixel, including the skipped transparent ones, so those pull the
    // mean down as if they matched. For example, a 2x1 picture with one pixel differing by 30 in
    // each channel gives 90 / 6 = 15.
    return sum / (3.0 * a.width() * a.height());
}

QByteArray WithMetadataEdit(const QByteArray &file, const std::function<void(Exiv2::Image &)> &edit)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte *>(file.constData()),
                                           static_cast<long>(file.size()));
    // The metadata is read before the edit so that the edit sees what the file already holds.
    // writeMetadata then writes the result back into the in-memory io.
    image->readMetadata();
    edit(*image);
    image->writeMetadata();
    Exiv2::BasicIo &io = image->io();
    // The io is opened again and read over its full size to obtain the rewritten file.
    io.open();
    const Exiv2::DataBuf bytes = io.read(static_cast<long>(io.size()));
    return QByteArray(reinterpret_cast<const char *>(bytes.pData_), bytes.size_);
}

QByteArray ReadFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + fileName.toStdString());
    return file.readAll();
}

void WriteFileBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    // A short write fails just like a failed open does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}
