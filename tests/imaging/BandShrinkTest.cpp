#include "BandShrink.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QColor>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Ramps across and down, a ripple of some 70 pixels and a grain of a few levels: smooth as
// photographs are between their edges.
QImage RampsAndRipples(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    uint32_t noise = 12345;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 29);
            const double ripple = 80 * std::sin(x / 12.0) * std::cos(y / 11.0);
            picture.setPixel(x, y, qRgb(x * 247 / size.width() + grain, y * 247 / size.height() + grain,
                                        int(std::lround(128 + ripple)) + grain));
        }
    return picture;
}

int LargestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct TSizeCase {
    QSize from;
    QSize to;
};

void PrintTo(const TSizeCase &c, std::ostream *out)
{
    *out << c.from.width() << "x" << c.from.height() << " to " << c.to.width() << "x" << c.to.height();
}

class BandShrinkTest : public testing::TestWithParam<TSizeCase> {};

// Every pixel against Qt's smooth scaling, which weighs the pixels on a block's edge by the
// fraction covered where this takes whole pixels, and rounds otherwise: on smooth pictures they
// differ by two levels on average and a few at most (the edges' shift of under a picture pixel
// counts where the picture changes fast).
TEST_P(BandShrinkTest, LooksLikeQtSmoothScaling)
{
    const TSizeCase c = GetParam();
    TThreadCount threads(4);
    const QImage picture = RampsAndRipples(c.from);
    const QImage shrunk = ShrunkByBlocks(picture, c.to);
    const QImage qt = picture.scaled(c.to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    qint64 total = 0;
    for (int y = 0; y < c.to.height(); ++y)
        for (int x = 0; x < c.to.width(); ++x) {
            const int difference = LargestChannelDifference(shrunk.pixel(x, y), qt.pixel(x, y));
            largest = std::max(largest, difference);
            total += difference;
        }
    EXPECT_LE(largest, 8);
    EXPECT_LE(double(total) / (c.to.width() * c.to.height()), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BandShrinkTest,
                         testing::Values(TSizeCase{{600, 400}, {90, 60}}, TSizeCase{{640, 480}, {320, 240}},
                                         TSizeCase{{1000, 300}, {97, 29}}, TSizeCase{{333, 777}, {41, 100}},
                                         TSizeCase{{1280, 2}, {10, 1}})); // blocks wider than a strip

TEST(BandShrink, AveragesEachBlockRoundingToNearest)
{
    // 4 x 2 into 2 x 1: two blocks of 2 x 2.
    const QImage picture = PictureOf(4, 2,
                                     {qRgb(0, 10, 255), qRgb(1, 10, 255), qRgb(200, 0, 0), qRgb(201, 0, 0),
                                      qRgb(2, 11, 255), qRgb(3, 10, 254), qRgb(200, 0, 0), qRgb(200, 0, 1)});
    const QImage shrunk = ShrunkByBlocks(picture, QSize(2, 1));
    EXPECT_EQ(qRgb(2, 10, 255), shrunk.pixel(0, 0)); // red 1.5 and green 10.25 and blue 254.75
    EXPECT_EQ(qRgb(200, 0, 0), shrunk.pixel(1, 0)); // red 200.25 and blue 0.25
}

// Pixels are written part by part as the shrinking goes: every pixel once, and each block only
// after its pixels were written.
TEST(BandShrink, AveragesPixelsOnlyAfterTheyAreWritten)
{
    TThreadCount threads(4);
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const TPixelRows rows = PixelRows(picture);
    std::vector<std::atomic<int>> writes(size_t(picture.width()) * size_t(picture.height()));
    QImage shrunk(QSize(100, 75), QImage::Format_RGB32);
    ForEachRowBandShrinking(PixelRows(std::as_const(picture)), PixelRows(shrunk),
                            [&](int first, int end, int left, int right) {
                                for (int y = first; y < end; ++y)
                                    for (int x = left; x < right; ++x) {
                                        ++writes[size_t(y) * size_t(rows.width) + size_t(x)];
                                        rows.Row(y)[x] = qRgb(32, 64, 128);
                                    }
                            });
    for (const std::atomic<int> &count : writes)
        ASSERT_EQ(1, count);
    for (uint32_t pixel : PixelsOf(shrunk))
        ASSERT_EQ(qRgb(32, 64, 128), pixel);
}

struct TCanShrinkCase {
    QSize from;
    QSize to;
    bool can;
};

void PrintTo(const TCanShrinkCase &c, std::ostream *out)
{
    *out << c.from.width() << "x" << c.from.height() << " to " << c.to.width() << "x" << c.to.height();
}

class CanShrinkInBandsTest : public testing::TestWithParam<TCanShrinkCase> {};

TEST_P(CanShrinkInBandsTest, AsksForAtLeastHalfAndBlocksWhoseSumsFit)
{
    const TCanShrinkCase c = GetParam();
    EXPECT_EQ(c.can, CanShrinkInBands(c.from, c.to));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CanShrinkInBandsTest,
                         testing::Values(TCanShrinkCase{{6000, 4000}, {904, 603}, true},
                                         TCanShrinkCase{{100, 100}, {50, 50}, true},
                                         TCanShrinkCase{{100, 100}, {51, 50}, false},
                                         TCanShrinkCase{{100, 100}, {50, 51}, false},
                                         TCanShrinkCase{{100, 100}, {0, 10}, false},
                                         TCanShrinkCase{{4000, 4000}, {250, 250}, true},   // blocks of 16 x 16
                                         TCanShrinkCase{{4000, 4000}, {235, 235}, false},  // of up to 18 x 18
                                         TCanShrinkCase{{514, 2}, {2, 1}, false}));      // of 257 x 2

} // namespace
