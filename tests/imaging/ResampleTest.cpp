/*
 * Checks Resample with both filters. It gives the exact requested size and format, and keeps a
 * flat colour exact whether enlarging, shrinking or changing the aspect ratio sharply. It also
 * covers copying at the same size, following a straight ramp, averaging fine stripes into grey
 * when shrinking, reusing the target's buffer, and a null source giving a null target. Ramp and
 * stripe pictures are built here; the other pictures come from the shared test helpers.
 */
#include "Resample.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>

namespace {

struct TResampleCase {
    TResampleFilter filter;
    QSize from;
    QSize to;
};

void PrintTo(const TResampleCase &c, std::ostream *out)
{
    *out << (c.filter == TResampleFilter::Bicubic ? "bicubic " : "Lanczos 3 ") << c.from.width() << "x"
         << c.from.height() << " to " << c.to.width() << "x" << c.to.height();
}

class ResampleTest : public testing::TestWithParam<TResampleCase> {};

TEST_P(ResampleTest, GivesTheExactSizeAndKeepsAFlatColourExactly)
{
    const TResampleCase c = GetParam();
    QImage source(c.from, QImage::Format_ARGB32);
    // A half-transparent flat colour. Every output pixel must equal it exactly, alpha included,
    // which catches weights that do not sum to one, including near the edges.
    source.fill(0xC0336699);
    QImage target;
    Resample(source, c.to, c.filter, target);
    EXPECT_EQ(c.to, target.size());
    EXPECT_EQ(QImage::Format_ARGB32, target.format());
    for (uint32_t pixel : PixelsOf(target))
        ASSERT_EQ(0xC0336699u, pixel);
}

// The cases include enlarging a single pixel, shrinking to a single pixel, and a thousandfold
// shrink.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ResampleTest,
    testing::Values(TResampleCase{TResampleFilter::Bicubic, {300, 200}, {64, 48}},
                    TResampleCase{TResampleFilter::Bicubic, {7, 5}, {61, 3}},
                    TResampleCase{TResampleFilter::Bicubic, {1, 1}, {5, 3}},
                    TResampleCase{TResampleFilter::Bicubic, {40, 30}, {1, 1}},
                    TResampleCase{TResampleFilter::Lanczos3, {300, 200}, {192, 128}},
                    TResampleCase{TResampleFilter::Lanczos3, {4, 9}, {11, 2}},
                    TResampleCase{TResampleFilter::Lanczos3, {2, 2}, {2, 200}},
                    TResampleCase{TResampleFilter::Lanczos3, {3000, 2000}, {3, 2}}));

TEST(Resample, TheSameSizeCopiesThePicture)
{
    const QImage source = PhotoLikePicture(50, 40);
    QImage target;
    // At an unchanged size even Lanczos 3 must return the source pixels unchanged.
    Resample(source, source.size(), TResampleFilter::Lanczos3, target);
    EXPECT_EQ(PixelsOf(source), PixelsOf(target));
}

// A ramp rising by 8 per pixel, so that a doubled pixel's position falls on a whole value.
QImage Ramp(int width)
{
    // Three rows give row 1 a neighbour above and below. For width 30 the largest value is 8 · 29
    // = 232, which fits in a channel.
    QImage ramp(width, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
            ramp.setPixel(x, y, qRgb(8 * x, 8 * x, 8 * x));
    return ramp;
}

TEST(Resample, BicubicFollowsAStraightRampExactly)
{
    QImage target;
    // Worked value: for target x = 10 the source position is 4.75, where the ramp is 8 · 4.75 = 38
    // = 4 · 10 − 2. Columns below 6 and from 54 up are skipped because the kernel reaches the
    // edges there.
    Resample(Ramp(30), {60, 3}, TResampleFilter::Bicubic, target);
    // Target pixel x lies at source position x / 2 - 1/4, where the ramp is 4x - 2; away from the
    // edges the cubic reproduces a straight line.
    for (int x = 6; x < 54; ++x)
        ASSERT_EQ(4 * x - 2, qRed(target.pixel(x, 1))) << x;
}

TEST(Resample, LanczosFollowsAStraightRampClosely)
{
    QImage target;
    Resample(Ramp(30), {60, 3}, TResampleFilter::Lanczos3, target);
    // Lanczos may differ by 1 from the straight line. Its wider kernel meets the edges sooner, so
    // the checked range is narrower.
    for (int x = 8; x < 52; ++x)
        ASSERT_LE(std::abs(4 * x - 2 - qRed(target.pixel(x, 1))), 1) << x;
}

TEST(Resample, ShrinkingAveragesFineDetailAway)
{
    // One-pixel stripes of black and white shrink to an even grey, not to stripes or moiré.
    QImage stripes(200, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            stripes.setPixel(x, y, x % 2 == 0 ? 0xFF000000 : 0xFFFFFFFF);
    for (const TResampleFilter filter : {TResampleFilter::Bicubic, TResampleFilter::Lanczos3}) {
        QImage target;
        // 200 to 37 is not a whole-number ratio. Columns 4..32 of the middle row must be within 4
        // of mid grey.
        Resample(stripes, {37, 20}, filter, target);
        for (int x = 4; x < 33; ++x)
            ASSERT_LE(std::abs(qGreen(target.pixel(x, 10)) - 128), 4) << x;
    }
}

TEST(Resample, KeepsTheTargetBufferWhenTheSizeIsTheSame)
{
    const QImage source = PhotoLikePicture(120, 80);
    QImage target(30, 20, QImage::Format_RGB32);
    // Same size and format, so the result must be written into the existing buffer; the test
    // compares the pointers.
    const uchar *buffer = target.constBits();
    Resample(source, {30, 20}, TResampleFilter::Bicubic, target);
    EXPECT_EQ(buffer, target.constBits());
}

TEST(Resample, APictureWithoutPixelsGivesOneWithoutPixels)
{
    QImage target(5, 5, QImage::Format_RGB32);
    // A null source clears the target to null, even though it had pixels before.
    Resample(QImage(), {10, 10}, TResampleFilter::Bicubic, target);
    EXPECT_TRUE(target.isNull());
}

} // namespace
