#include "Resample.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    source.fill(0xC0336699);
    QImage target;
    Resample(source, c.to, c.filter, target);
    EXPECT_EQ(c.to, target.size());
    EXPECT_EQ(QImage::Format_ARGB32, target.format());
    for (uint32_t pixel : PixelsOf(target))
        ASSERT_EQ(0xC0336699u, pixel);
}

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
    Resample(source, source.size(), TResampleFilter::Lanczos3, target);
    EXPECT_EQ(PixelsOf(source), PixelsOf(target));
}

// A ramp rising by 8 per pixel, so that a doubled pixel's position falls on a whole value.
QImage Ramp(int width)
{
    QImage ramp(width, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
            ramp.setPixel(x, y, qRgb(8 * x, 8 * x, 8 * x));
    return ramp;
}

TEST(Resample, BicubicFollowsAStraightRampExactly)
{
    QImage target;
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
        Resample(stripes, {37, 20}, filter, target);
        for (int x = 4; x < 33; ++x)
            ASSERT_LE(std::abs(qGreen(target.pixel(x, 10)) - 128), 4) << x;
    }
}

TEST(Resample, KeepsTheTargetBufferWhenTheSizeIsTheSame)
{
    const QImage source = PhotoLikePicture(120, 80);
    QImage target(30, 20, QImage::Format_RGB32);
    const uchar *buffer = target.constBits();
    Resample(source, {30, 20}, TResampleFilter::Bicubic, target);
    EXPECT_EQ(buffer, target.constBits());
}

TEST(Resample, APictureWithoutPixelsGivesOneWithoutPixels)
{
    QImage target(5, 5, QImage::Format_RGB32);
    Resample(QImage(), {10, 10}, TResampleFilter::Bicubic, target);
    EXPECT_TRUE(target.isNull());
}

} // namespace

namespace {

int LargestChannelDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    const std::vector<uint32_t> first = PixelsOf(a);
    const std::vector<uint32_t> second = PixelsOf(b);
    for (size_t i = 0; i < first.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            largest = std::max(largest, std::abs(int((first[i] >> shift) & 0xFF) - int((second[i] >> shift) & 0xFF)));
    return largest;
}

TEST(ShrinkByAreaAverage, AveragesWholeBlocksExactly)
{
    const QImage source = PictureOf(4, 2, {0xFF000000, 0xFF020406, 0xFFFFFFFF, 0xFFFFFFFF,
                                           0xFF040404, 0xFF0A0C0E, 0xFF00FF00, 0xFF00FF02});
    const QImage shrunk = ShrinkByAreaAverage(source, source.rect(), QSize(2, 1));
    EXPECT_EQ(QImage::Format_RGB32, shrunk.format());
    EXPECT_EQ(PixelsOf(shrunk), (std::vector<uint32_t>{0xFF040506, 0xFF80FF80}));
}

TEST(ShrinkByAreaAverage, CountsEdgePixelsByTheFractionCovered)
{
    // Three pixels into two: each target pixel covers one and a half source pixels.
    const QImage source = PictureOf(3, 1, {0xFF000000, 0xFF606060, 0xFFC0C0C0});
    const QImage shrunk = ShrinkByAreaAverage(source, source.rect(), QSize(2, 1));
    EXPECT_EQ(PixelsOf(shrunk), (std::vector<uint32_t>{0xFF202020, 0xFFA0A0A0}));
}

TEST(ShrinkByAreaAverage, ShrinksAPartAsItsCopy)
{
    const QImage source = CoordinatePicture(200, 150);
    const QRect part(13, 21, 170, 101);
    EXPECT_EQ(ShrinkByAreaAverage(source, part, QSize(37, 22)), ShrinkByAreaAverage(source.copy(part), QRect(0, 0, 170, 101), QSize(37, 22)));
}

// Qt's smooth shrink averages the same areas; the results differ by rounding only.
TEST(ShrinkByAreaAverage, AgreesWithQtsSmoothShrink)
{
    QImage source(1203, 797, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb((x * 7 + y * 3) & 255, (x * x + y) & 255, (x ^ y) & 255));
    for (const QSize size : {QSize(240, 159), QSize(601, 398), QSize(100, 66)}) {
        const QImage ours = ShrinkByAreaAverage(source, source.rect(), size);
        const QImage qts = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(LargestChannelDifference(ours, qts), 2) << size.width();
    }
}

} // namespace
