/*
 * Checks AdjustBrightness, AdjustContrast and AdjustHSL on single pixels and tiny pictures whose
 * results can be worked by hand, against a step-by-step double-precision HSL conversion, and
 * across their in-place, copy-into and shrunk-copy forms. Contrast is expected to work from
 * per-channel means taken with integer truncation and from a fixed-point scale given by
 * ContrastFactor. Alpha is expected to pass through every adjustment unchanged.
 */
#include "ProcessorColour.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

// The pixel before, the adjustment value and the pixel expected after.
struct TPixelCase {
    uint32_t before;
    int value;
    uint32_t after;
};

void PrintTo(const TPixelCase &c, std::ostream *out)
{
    *out << std::hex << c.before << std::dec << " by " << c.value;
}

class BrightnessTest : public testing::TestWithParam<TPixelCase> {};

TEST_P(BrightnessTest, AddsToEachColourChannelAndClamps)
{
    const TPixelCase c = GetParam();
    QImage picture = PictureOf(1, 1, {c.before}, QImage::Format_ARGB32);
    AdjustBrightness(picture, c.value);
    EXPECT_EQ(c.after, picture.pixel(0, 0));
}

// Each colour channel moves by the value and clamps: 0xFA + 10 = 260 becomes 0xFF while 0x80 + 10
// gives 0x8A; alpha 0x40 is left alone.
INSTANTIATE_TEST_SUITE_P(Pixels, BrightnessTest,
                         testing::Values(TPixelCase{0xFF0A141E, 50, 0xFF3C4650},
                                         TPixelCase{0xFFFA8000, 10, 0xFFFF8A0A},
                                         TPixelCase{0xFF0564C8, -10, 0xFF005ABE},
                                         TPixelCase{0xFF000000, 255, 0xFFFFFFFF},
                                         TPixelCase{0xFFFFFFFF, -255, 0xFF000000},
                                         TPixelCase{0x40102030, 16, 0x40203040}));

TEST(Brightness, PlusTwoFiftyFiveTurnsEveryPixelWhite)
{
    // A photo-like picture holds a wide spread of values, so +255 must push every channel to 255
    // with alpha staying 255.
    QImage picture = PhotoLikePicture(37, 23);
    AdjustBrightness(picture, 255);
    for (uint32_t pixel : PixelsOf(picture))
        ASSERT_EQ(0xFFFFFFFFu, pixel);
}

struct TFactorCase {
    int value;
    int factor;
};

void PrintTo(const TFactorCase &c, std::ostream *out)
{
    *out << c.value;
}

class ContrastFactorTest : public testing::TestWithParam<TFactorCase> {};

TEST_P(ContrastFactorTest, IsTheScaleInSixteenBitFixedPointTruncated)
{
    EXPECT_EQ(GetParam().factor, ContrastFactor(GetParam().value));
}

// 65536 stands for a scale of 1. Value 5 gives 1.5 (98304); value 3 gives 1.3 · 65536 = 85196.8,
// truncated to 85196; -25 halves and -100 gives 0.
INSTANTIATE_TEST_SUITE_P(Values, ContrastFactorTest,
                         testing::Values(TFactorCase{0, 65536}, TFactorCase{5, 98304},
                                         TFactorCase{10, 131072}, TFactorCase{100, 720896},
                                         TFactorCase{3, 85196}, TFactorCase{-1, 58982},
                                         TFactorCase{-25, 32768}, TFactorCase{-100, 0}));

// Red rows (1, 2) and (2, 3): row means 1 and 2, so the mean is 1 where the exact mean is 2.
// Green rows (0, 3) and (3, 6): row means 1 and 4, mean 2. Blue is 200 everywhere.
QImage ContrastPicture()
{
    // Blue is flat at 200, so its mean is 200 and contrast must leave it alone.
    return PictureOf(2, 2, {qRgb(1, 0, 200), qRgb(2, 3, 200), qRgb(2, 3, 200), qRgb(3, 6, 200)});
}

TEST(Contrast, MeansTruncateRowByRowThenOverTheRows)
{
    // Red row means truncate to 1 and 2, whose mean truncates to 1.
    EXPECT_EQ((TChannelMeans{1, 2, 200}), ChannelMeans(ContrastPicture()));
}

TEST(Contrast, HalvesDistancesFromTheMeanTruncatingTowardZero)
{
    // Green 6 is four above the mean 2 and becomes 4; red 3 is two above 1 and becomes 2.
    QImage picture = ContrastPicture();
    AdjustContrast(picture, -25); // factor one half
    // Red 2 is half a step above the mean 1 and stays 1; green 0 is one below 2 and becomes 1.
    EXPECT_EQ(PixelsOf(PictureOf(2, 2, {qRgb(1, 1, 200), qRgb(1, 2, 200), qRgb(1, 2, 200),
                                        qRgb(2, 4, 200)})),
              PixelsOf(picture));
}

TEST(Contrast, SpreadsAndClamps)
{
    QImage picture = ContrastPicture();
    AdjustContrast(picture, 100); // eleven times the distance
    // Red 3 becomes 1 + 2 · 11 = 23 and green 6 becomes 2 + 4 · 11 = 46, while green 0 would be 2
    // - 22 and clamps to 0.
    EXPECT_EQ(PixelsOf(PictureOf(2, 2, {qRgb(1, 0, 200), qRgb(12, 13, 200), qRgb(12, 13, 200),
                                        qRgb(23, 46, 200)})),
              PixelsOf(picture));
}

TEST(Contrast, MinusHundredGivesEachChannelsMean)
{
    QImage picture = PhotoLikePicture(41, 29, QImage::Format_ARGB32);
    const QImage original = picture;
    const TChannelMeans means = ChannelMeans(picture);
    // Factor 0 collapses every colour channel onto its mean; alpha is compared pixel by pixel with
    // the original.
    AdjustContrast(picture, -100);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(qRgba(means.red, means.green, means.blue, qAlpha(original.pixel(x, y))),
                      picture.pixel(x, y));
}

// The pixel before, hue shift in degrees, saturation and lightness shifts in percent, and the
// pixel expected after.
struct THSLCase {
    uint32_t before;
    int hue;
    int saturation;
    int light;
    uint32_t after;
};

void PrintTo(const THSLCase &c, std::ostream *out)
{
    *out << std::hex << c.before << std::dec << " by " << c.hue << " " << c.saturation << " " << c.light;
}

class HSLTest : public testing::TestWithParam<THSLCase> {};

TEST_P(HSLTest, ShiftsInTheHueSaturationLightnessModel)
{
    const THSLCase c = GetParam();
    QImage picture = PictureOf(1, 1, {c.before}, QImage::Format_ARGB32);
    AdjustHSL(picture, c.hue, c.saturation, c.light);
    EXPECT_EQ(c.after, picture.pixel(0, 0));
}

// Hue turns wrap round the circle. Saturation -100 gives the grey of the lightness, (0xC8 + 0x32)
// / 2 = 125. Saturation +100 on 0x966464: lightness 125/255 and full saturation make q = 250/255
// and p = 0, so pure red 250 (0xFA).
INSTANTIATE_TEST_SUITE_P(
    Pixels, HSLTest,
    testing::Values(THSLCase{0xFFFF0000, 180, 0, 0, 0xFF00FFFF},  // red to cyan
                    THSLCase{0xFF00FFFF, -180, 0, 0, 0xFFFF0000}, // and back
                    THSLCase{0xFFFF0000, 120, 0, 0, 0xFF00FF00},
                    THSLCase{0xFFFF0000, 60, 0, 0, 0xFFFFFF00},
                    THSLCase{0xFFFF0000, -120, 0, 0, 0xFF0000FF}, // wraps below 0
                    THSLCase{0xFF0000FF, 180, 0, 0, 0xFFFFFF00},  // wraps above 1
                    THSLCase{0xFFC86432, 0, -100, 0, 0xFF7D7D7D}, // grey of lightness 125
                    THSLCase{0xFF0A141E, 0, -100, 0, 0xFF141414},
                    THSLCase{0xFF966464, 0, 100, 0, 0xFFFA0000},
                    THSLCase{0xFF808080, 90, 0, 0, 0xFF808080}, // grey has no hue to turn
                    THSLCase{0xFF336699, 0, 0, 100, 0xFFFFFFFF},
                    THSLCase{0xFF336699, 0, 0, -100, 0xFF000000},
                    THSLCase{0x20FF0000, 180, 0, 0, 0x2000FFFF})); // alpha kept

// The conversion written out step by step in double precision, branch by branch.
double HueToComponentReference(double p, double q, double t)
{
    // One step brings t into 0..1, since callers pass hue ± 1/3 with hue already within 0..1.
    if (t < 0)
        t += 1;
    else if (t > 1)
        t -= 1;
    // The four pieces of the HSL-to-RGB curve: rising, top, falling, bottom.
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Each component before rounding, times 255.
std::array<double, 3> ShiftHSLReference(int red, int green, int blue, int h, int s, int l)
{
    const double r = red / 255.0, g = green / 255.0, b = blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    // A grey pixel, high equal to low, keeps hue and saturation 0.
    double light = (high + low) / 2, hue = 0, saturation = 0;
    if (high != low) {
        const double range = high - low;
        // The range is divided by the sum or by its distance from 2, depending on which half the
        // lightness lies in.
        saturation = light < 0.5 ? range / (high + low) : range / (2 - high - low);
        if (r == high)
            hue = (g - b) / range;
        else if (g == high)
            hue = 2 + (b - r) / range;
        else
            hue = 4 + (r - g) / range;
        // Hue is counted in sixths of the circle from the largest channel, then scaled to 0..1.
        hue /= 6;
        if (hue < 0)
            hue += 1;
    }
    // The shift is in degrees, so 180 adds half a turn.
    hue += h / 360.0;
    if (hue < 0)
        hue += 1;
    else if (hue > 1)
        hue -= 1;
    // Saturation and lightness shifts are percentages, added and then clamped to 0..1.
    saturation = std::clamp(saturation + s / 100.0, 0.0, 1.0);
    light = std::clamp(light + l / 100.0, 0.0, 1.0);
    if (saturation == 0)
        return {light * 255, light * 255, light * 255};
    const double q = light <= 0.5 ? light * (1 + saturation) : light + saturation - light * saturation;
    const double p = 2 * light - q;
    return {HueToComponentReference(p, q, hue + 1.0 / 3) * 255, HueToComponentReference(p, q, hue) * 255,
            HueToComponentReference(p, q, hue - 1.0 / 3) * 255};
}

// Within rounding noise of a half, either neighbour is the nearest integer.
bool RoundsTo(double exact, int component)
{
    // An exact value within 0.001 of a half can round either way under floating-point noise, so
    // both neighbours pass.
    if (std::abs(exact - std::floor(exact) - 0.5) < 1e-3)
        return component == int(std::floor(exact)) || component == int(std::ceil(exact));
    // Otherwise the component must be the nearest integer, clamped to 0..255.
    return component == std::clamp(int(std::lround(exact)), 0, 255);
}

TEST(HSL, MatchesTheStepByStepConversionOverManyColoursAndShifts)
{
    // Shifts mix small, large, negative and clamping ones, such as saturation +100.
    const int shifts[][3] = {{37, 0, 0}, {-150, 20, -10}, {180, -60, 30}, {5, 100, 0}, {-1, -1, 1}};
    QImage colours(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            colours.setPixel(x, y, qRgb(x * 4 + (y & 3), y * 4 + (x & 3), (x * 7 + y * 13) & 0xFF));
    for (const auto &shift : shifts) {
        QImage picture = colours;
        AdjustHSL(picture, shift[0], shift[1], shift[2]);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const QRgb before = colours.pixel(x, y), after = picture.pixel(x, y);
                const auto exact = ShiftHSLReference(qRed(before), qGreen(before), qBlue(before),
                                                     shift[0], shift[1], shift[2]);
                ASSERT_TRUE(RoundsTo(exact[0], qRed(after)) && RoundsTo(exact[1], qGreen(after)) &&
                            RoundsTo(exact[2], qBlue(after)))
                    << std::hex << before << " -> " << after << std::dec << " expected " << exact[0]
                    << ", " << exact[1] << ", " << exact[2];
            }
        }
    }
}

// Each colour adjustment, in place and from one picture into another, with and without a copy
// shrunk on the way.
TEST(ColourAdjustments, ShrinkTheirResultOnTheWayLeavingTheResultAsItIs)
{
    // Four threads are allowed, so the adjustments can run in several bands.
    TThreadCount threads(4);
    const QImage source = PhotoLikePicture(300, 200);
    // 70 x 45 is at most half of 300 x 200 both ways, so a shrunk copy can be made.
    const QSize size(70, 45);
    const std::function<void(QImage &, TShrunkCopy *)> inPlace[] = {
        [](QImage &p, TShrunkCopy *s) { AdjustBrightness(p, 40, s); },
        [](QImage &p, TShrunkCopy *s) { AdjustContrast(p, 30, s); },
        [](QImage &p, TShrunkCopy *s) { AdjustHSL(p, 20, -10, 5, s); },
    };
    const std::function<void(const QImage &, QImage &, TShrunkCopy *)> into[] = {
        [](const QImage &p, QImage &t, TShrunkCopy *s) { AdjustBrightness(p, t, 40, s); },
        [](const QImage &p, QImage &t, TShrunkCopy *s) { AdjustContrast(p, t, 30, s); },
        [](const QImage &p, QImage &t, TShrunkCopy *s) { AdjustHSL(p, t, 20, -10, 5, s); },
    };
    for (size_t i = 0; i < std::size(inPlace); ++i) {
        QImage plain = source.copy();
        inPlace[i](plain, nullptr);
        QImage shrinking = source.copy();
        TShrunkCopy shrunk{size, {}};
        inPlace[i](shrinking, &shrunk);
        // Asking for a shrunk copy must not change the full-size result, and the copy must match
        // ShrunkByBlocks of that result.
        EXPECT_EQ(PixelsOf(plain), PixelsOf(shrinking)) << i;
        EXPECT_EQ(PixelsOf(ShrunkByBlocks(plain, size)), PixelsOf(shrunk.picture)) << i;

        QImage target;
        TShrunkCopy shrunkInto{size, {}};
        // The copy-into forms write into an empty target and must give the same picture and the
        // same shrunk copy.
        into[i](source, target, &shrunkInto);
        EXPECT_EQ(PixelsOf(plain), PixelsOf(target)) << i;
        EXPECT_EQ(PixelsOf(shrunk.picture), PixelsOf(shrunkInto.picture)) << i;
    }
}

// A copy is only made of opaque pictures shrunk by at least half; otherwise it is null, even
// where an earlier copy stood.
TEST(ColourAdjustments, MakeNoShrunkCopyTheyCannotMake)
{
    const TShrunkCopy earlier{QSize(10, 10), QImage(10, 10, QImage::Format_RGB32)};
    // The ARGB32 picture is not treated as opaque, so no copy is made and the earlier copy is
    // cleared.
    QImage translucent = PhotoLikePicture(40, 40, QImage::Format_ARGB32);
    TShrunkCopy shrunk = earlier;
    AdjustBrightness(translucent, 10, &shrunk);
    EXPECT_TRUE(shrunk.picture.isNull());

    QImage opaque = PhotoLikePicture(40, 40);
    // 21 is more than half of 40, so no copy; 20 is exactly half and is allowed.
    shrunk = TShrunkCopy{QSize(21, 10), earlier.picture};
    AdjustBrightness(opaque, 10, &shrunk);
    EXPECT_TRUE(shrunk.picture.isNull());
    shrunk = TShrunkCopy{QSize(20, 10), {}};
    AdjustBrightness(opaque, 10, &shrunk);
    EXPECT_EQ(QSize(20, 10), shrunk.picture.size());
}

} // namespace
