/*
 * Tests the transition functions: DrawTransition renders one frame of an effect at a given
 * progress between two pictures, and the other functions list, name and randomly pick effects. The
 * test pictures encode their origin in every pixel, with blue telling the source picture and red
 * and green the position. A frame pixel can therefore be traced back to where the effect took it
 * from. The parameterized suites check each effect's end points and odd sizes, the exact half-way
 * layouts of the geometric effects, the channel mixes of the fades, the soft wipe edges, and how
 * the scattered effects grow and depend on the seed.
 */
#include "Transitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

// Lets googletest print effects by name in failure messages and parameter lists.
void PrintTo(TTransitionEffect effect, std::ostream *out)
{
    *out << TransitionEffectName(effect);
}

namespace {

constexpr int Width = 64;
constexpr int Height = 48;
// The two blues differ so that blue tells the source picture apart. Width and Height stay below
// 256 so that red and green hold x and y exactly.
constexpr int FromBlue = 7;
constexpr int ToBlue = 200;

// Each pixel tells which picture it comes from (blue) and where it stood there (red = x, green = y).
QImage Picture(int blue, int width = Width, int height = Height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x, y, blue));
    return picture;
}

// The seed is passed on to DrawTransition, and the tests fix it so that frames repeat between
// calls.
QImage Frame(TTransitionEffect effect, double progress, const QImage &from, const QImage &to, std::uint32_t seed = 1)
{
    QImage frame;
    DrawTransition(effect, progress, from, to, frame, seed);
    return frame;
}

QImage Frame(TTransitionEffect effect, double progress)
{
    return Frame(effect, progress, Picture(FromBlue), Picture(ToBlue));
}

QImage Black()
{
    QImage black(Width, Height, QImage::Format_RGB32);
    black.fill(Qt::black);
    return black;
}

std::string EffectCaseName(const testing::TestParamInfo<TTransitionEffect> &info)
{
    // The + 4 advances the C string past the four prefix characters, so every effect name must be
    // longer than that.
    return TransitionEffectName(info.param) + 4; // without "iett"
}

class EveryEffectTest : public testing::TestWithParam<TTransitionEffect> {};

TEST_P(EveryEffectTest, StartsAtTheShownPictureAndEndsAtTheNextOne)
{
    const TTransitionEffect effect = GetParam();
    const QImage from = Picture(FromBlue);
    const QImage to = Picture(ToBlue);
    // FadeIn starts from black rather than from the shown picture.
    const QImage start = effect == TTransitionEffect::iettFadeIn ? Black() : from;
    EXPECT_EQ(Frame(effect, 0, from, to), start);
    EXPECT_EQ(Frame(effect, -0.5, from, to), start); // progress is held to 0..1
    EXPECT_EQ(Frame(effect, 1, from, to), to);
    EXPECT_EQ(Frame(effect, 1.5, from, to), to);
}

TEST_P(EveryEffectTest, HalfWayShowsNeitherPictureWhole)
{
    const QImage half = Frame(GetParam(), 0.5);
    EXPECT_EQ(half.size(), QSize(Width, Height));
    EXPECT_EQ(half.format(), QImage::Format_RGB32);
    EXPECT_NE(half, Picture(FromBlue));
    EXPECT_NE(half, Picture(ToBlue));
}

TEST_P(EveryEffectTest, OddSizesAreCoveredToTheLastPixel)
{
    const QImage from = Picture(FromBlue, 37, 23);
    const QImage to = Picture(ToBlue, 37, 23);
    for (double progress : {0.13, 0.5, 0.77}) {
        const QImage frame = Frame(GetParam(), progress, from, to);
        ASSERT_EQ(frame.size(), QSize(37, 23));
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(qAlpha(frame.pixel(x, y)), 255) << x << "," << y << " at " << progress;
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, EveryEffectTest, testing::ValuesIn(TransitionEffects()), EffectCaseName);

// Where each pixel of the frame half-way comes from: the picture (blue) and the position there.
struct THalfWayCase {
    TTransitionEffect effect;
    std::function<QRgb(int x, int y)> expected;
};

void PrintTo(const THalfWayCase &c, std::ostream *out)
{
    *out << TransitionEffectName(c.effect);
}

QRgb From(int x, int y)
{
    return qRgb(x, y, FromBlue);
}

QRgb To(int x, int y)
{
    return qRgb(x, y, ToBlue);
}

constexpr int HalfWidth = Width / 2;
constexpr int HalfHeight = Height / 2;

bool InCentre(int x, int y)
{
    // The middle half in each direction: with 64 by 48, that is x 16..47 and y 12..35.
    return x >= Width / 4 && x < Width * 3 / 4 && y >= Height / 4 && y < Height * 3 / 4;
}

using enum TTransitionEffect;

// Expected pixels at progress 0.5 for a 64 by 48 picture. For MoveLeftRight1, the left half shows
// the right half of to, so (0, y) shows to's (32, y). The 2 variants also push from across, for
// example MoveLeftRight2 puts from's (0, y) at (32, y). CenterZoom1 shows to at half scale in the
// centre, so (16, 12) shows to's (0, 0). FadeOutIn is all black at this point.
const THalfWayCase HalfWayCases[] = {
    {iettLeftRight1, [](int x, int y) { return x < HalfWidth ? To(x, y) : From(x, y); }},
    {iettRightLeft1, [](int x, int y) { return x >= HalfWidth ? To(x, y) : From(x, y); }},
    {iettUpDown1, [](int x, int y) { return y < HalfHeight ? To(x, y) : From(x, y); }},
    {iettDownUp1, [](int x, int y) { return y >= HalfHeight ? To(x, y) : From(x, y); }},
    {iettFromUpLeft, [](int x, int y) { return x < HalfWidth && y < HalfHeight ? To(x, y) : From(x, y); }},
    {iettFromUpRight, [](int x, int y) { return x >= HalfWidth && y < HalfHeight ? To(x, y) : From(x, y); }},
    {iettFromBottomLeft, [](int x, int y) { return x < HalfWidth && y >= HalfHeight ? To(x, y) : From(x, y); }},
    {iettFromBottomRight, [](int x, int y) { return x >= HalfWidth && y >= HalfHeight ? To(x, y) : From(x, y); }},
    {iettMoveLeftRight1, [](int x, int y) { return x < HalfWidth ? To(x + HalfWidth, y) : From(x, y); }},
    {iettMoveLeftRight2, [](int x, int y) { return x < HalfWidth ? To(x + HalfWidth, y) : From(x - HalfWidth, y); }},
    {iettMoveRightLeft1, [](int x, int y) { return x >= HalfWidth ? To(x - HalfWidth, y) : From(x, y); }},
    {iettMoveRightLeft2, [](int x, int y) { return x >= HalfWidth ? To(x - HalfWidth, y) : From(x + HalfWidth, y); }},
    {iettMoveUpDown1, [](int x, int y) { return y < HalfHeight ? To(x, y + HalfHeight) : From(x, y); }},
    {iettMoveUpDown2, [](int x, int y) { return y < HalfHeight ? To(x, y + HalfHeight) : From(x, y - HalfHeight); }},
    {iettMoveDownUp1, [](int x, int y) { return y >= HalfHeight ? To(x, y - HalfHeight) : From(x, y); }},
    {iettMoveDownUp2, [](int x, int y) { return y >= HalfHeight ? To(x, y - HalfHeight) : From(x, y + HalfHeight); }},
    {iettCenter1, [](int x, int y) { return InCentre(x, y) ? To(x, y) : From(x, y); }},
    {iettCenter2, [](int x, int y) { return InCentre(x, y) ? From(x, y) : To(x, y); }},
    {iettCenterZoom1,
     [](int x, int y) { return InCentre(x, y) ? To((x - Width / 4) * 2, (y - Height / 4) * 2) : From(x, y); }},
    {iettFadeOutIn, [](int, int) { return qRgb(0, 0, 0); }},
};

class HalfWayTest : public testing::TestWithParam<THalfWayCase> {};

// Each effect's frame at 0.5 must match its expected function at every pixel, and the first pixel
// that differs stops the test.
TEST_P(HalfWayTest, EveryPixelComesFromWhereTheEffectPutsIt)
{
    const QImage frame = Frame(GetParam().effect, 0.5);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(frame.pixel(x, y), GetParam().expected(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Transitions, HalfWayTest, testing::ValuesIn(HalfWayCases));

// Blends, by channel, of two plain pictures.
QImage Plain(QRgb colour)
{
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

struct TBlendCase {
    TTransitionEffect effect;
    double progress;
    QRgb expected; // from is (200, 100, 40), to is (0, 220, 120)
};

void PrintTo(const TBlendCase &c, std::ostream *out)
{
    *out << TransitionEffectName(c.effect) << " at " << c.progress;
}

class BlendTest : public testing::TestWithParam<TBlendCase> {};

TEST_P(BlendTest, MixesTheChannelsByTheProgress)
{
    // From and to are plain, so every pixel of the frame should carry the same mix; three
    // spread-out points are sampled.
    const QImage frame = Frame(GetParam().effect, GetParam().progress, Plain(qRgb(200, 100, 40)), Plain(qRgb(0, 220, 120)));
    const QRgb expected = GetParam().expected;
    for (QPoint at : {QPoint(0, 0), QPoint(Width - 1, Height - 1), QPoint(17, 29)}) {
        const QRgb pixel = frame.pixel(at);
        EXPECT_NEAR(qRed(pixel), qRed(expected), 1);
        EXPECT_NEAR(qGreen(pixel), qGreen(expected), 1);
        EXPECT_NEAR(qBlue(pixel), qBlue(expected), 1);
    }
}

// Traced from from (200, 100, 40) and to (0, 220, 120): CrossDissolve at 0.25 is 0.75 from plus
// 0.25 to, which gives (150, 130, 60). FadeOut at 0.75 keeps a quarter of from. FadeOutIn reaches
// half of from at 0.25 and half of to at 0.75, so it fades out over the first half at double
// speed.
INSTANTIATE_TEST_SUITE_P(Transitions, BlendTest,
                         testing::Values(TBlendCase{iettCrossDissolve, 0.5, qRgb(100, 160, 80)},
                                         TBlendCase{iettCrossDissolve, 0.25, qRgb(150, 130, 60)},
                                         TBlendCase{iettFadeOut, 0.5, qRgb(100, 50, 20)},
                                         TBlendCase{iettFadeOut, 0.75, qRgb(50, 25, 10)},
                                         TBlendCase{iettFadeIn, 0.25, qRgb(0, 55, 30)},
                                         TBlendCase{iettFadeOutIn, 0.25, qRgb(100, 50, 20)},
                                         TBlendCase{iettFadeOutIn, 0.75, qRgb(0, 110, 60)}));

// The soft wipes: `to` where the edge has passed, `from` where it has not come, a blend between.
struct TSoftWipeCase {
    TTransitionEffect effect;
    QPoint passed;   // a pixel the edge has passed half-way
    QPoint notYet;   // a pixel it has not reached
};

void PrintTo(const TSoftWipeCase &c, std::ostream *out)
{
    *out << TransitionEffectName(c.effect);
}

class SoftWipeTest : public testing::TestWithParam<TSoftWipeCase> {};

TEST_P(SoftWipeTest, TheEdgeBlendsAsItTravels)
{
    const TSoftWipeCase c = GetParam();
    const QImage white = Plain(qRgb(255, 255, 255));
    const QImage frame = Frame(c.effect, 0.5, Plain(qRgb(0, 0, 0)), white);
    // At 0.5 the passed end must be pure white and the far end pure black.
    EXPECT_EQ(frame.pixel(c.passed), qRgb(255, 255, 255));
    EXPECT_EQ(frame.pixel(c.notYet), qRgb(0, 0, 0));
    // Along the way from the passed pixel to the other one the picture only darkens, and somewhere
    // it is neither picture.
    const QPoint step = (c.notYet - c.passed) / std::max(std::abs((c.notYet - c.passed).x()), std::abs((c.notYet - c.passed).y()));
    int previous = 255;
    bool blended = false;
    // The loop stops one step past notYet, so notYet itself is checked too.
    for (QPoint at = c.passed; at != c.notYet + step; at += step) {
        const int red = qRed(frame.pixel(at));
        EXPECT_LE(red, previous);
        // At least one pixel along the line must lie strictly between black and white for the edge
        // to count as blended.
        blended = blended || (red > 0 && red < 255);
        previous = red;
    }
    EXPECT_TRUE(blended);
}

INSTANTIATE_TEST_SUITE_P(Transitions, SoftWipeTest,
                         testing::Values(TSoftWipeCase{iettLeftRight2, {0, 5}, {Width - 1, 5}},
                                         TSoftWipeCase{iettRightLeft2, {Width - 1, 5}, {0, 5}},
                                         TSoftWipeCase{iettUpDown2, {5, 0}, {5, Height - 1}},
                                         TSoftWipeCase{iettDownUp2, {5, Height - 1}, {5, 0}}));

// The share of pixels that show `to`.
double ShareOfTo(const QImage &frame)
{
    int shown = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            shown += qBlue(frame.pixel(x, y)) == ToBlue;
    return double(shown) / (frame.width() * frame.height());
}

class ScatteredTest : public testing::TestWithParam<TTransitionEffect> {};

TEST_P(ScatteredTest, ThePartShownFollowsTheProgressAndStaysShown)
{
    // A larger picture makes the share a steadier estimate, and the same seed 99 is used at every
    // progress.
    const QImage from = Picture(FromBlue, 240, 200);
    const QImage to = Picture(ToBlue, 240, 200);
    QImage earlier = Frame(GetParam(), 0, from, to, 99);
    for (double progress : {0.25, 0.5, 0.75}) {
        const QImage frame = Frame(GetParam(), progress, from, to, 99);
        // The share may stray by 0.12 from the progress, so 0.38..0.62 passes at 0.5.
        EXPECT_NEAR(ShareOfTo(frame), progress, 0.12) << progress;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // Each pixel is one of the pictures' at its own place, and once `to` stays `to`.
                const QRgb pixel = frame.pixel(x, y);
                ASSERT_TRUE(pixel == to.pixel(x, y) || pixel == from.pixel(x, y));
                // earlier starts as the frame at progress 0 and then takes each tested frame in
                // turn, so a pixel showing to must keep showing it.
                if (qBlue(earlier.pixel(x, y)) == ToBlue) {
                    ASSERT_EQ(pixel, to.pixel(x, y)) << x << "," << y;
                }
            }
        earlier = frame;
    }
    // Two seeds must give different frames at the same progress.
    EXPECT_NE(Frame(GetParam(), 0.5, from, to, 99), Frame(GetParam(), 0.5, from, to, 100)); // the seed scatters
}

INSTANTIATE_TEST_SUITE_P(Transitions, ScatteredTest, testing::Values(iettRandomPoints, iettRandomBoxes),
                         EffectCaseName);

TEST(RandomBoxesTest, EachBoxShowsOnePictureWhole)
{
    const QImage from = Picture(FromBlue, 240, 120);
    const QImage frame = Frame(iettRandomBoxes, 0.5, from, Picture(ToBlue, 240, 120), 5);
    // The box size is taken as a 24th of the width, 10 pixels here. Each pixel must match the blue
    // of its box's upper-left pixel, so (17, 9) is checked against (10, 0).
    const int box = 240 / 24;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(qBlue(frame.pixel(x, y)), qBlue(frame.pixel(x / box * box, y / box * box))) << x << "," << y;
}

TEST(TransitionTest, TheTargetKeepsItsBufferFromFrameToFrame)
{
    const QImage from = Picture(FromBlue);
    const QImage to = Picture(ToBlue);
    QImage target;
    DrawTransition(iettCrossDissolve, 0.3, from, to, target);
    const uchar *buffer = target.constBits();
    DrawTransition(iettCenterZoom1, 0.6, from, to, target);
    // The same buffer address after the second draw shows that a target of the same size and
    // format was drawn into in place.
    EXPECT_EQ(target.constBits(), buffer);
    // The reused buffer must still give the same frame as a fresh target.
    EXPECT_EQ(target, Frame(iettCenterZoom1, 0.6));
}

TEST(TransitionTest, PicturesOfDifferentSizesOrFormatsAreRefused)
{
    QImage target;
    // A size mismatch or a format mismatch between from and to makes DrawTransition throw.
    EXPECT_THROW(DrawTransition(iettCrossDissolve, 0.5, Picture(FromBlue), Picture(ToBlue, 10, 10), target),
                 std::invalid_argument);
    EXPECT_THROW(DrawTransition(iettCrossDissolve, 0.5, Picture(FromBlue),
                                Picture(ToBlue).convertToFormat(QImage::Format_RGB888), target),
                 std::invalid_argument);
}

TEST(TransitionTest, TheTwentyNineEffectsAreNamedInOrderAndDrawnAtRandomAlike)
{
    std::set<std::string> names;
    for (TTransitionEffect effect : TransitionEffects())
        names.insert(TransitionEffectName(effect));
    EXPECT_EQ(names.size(), 29u);
    EXPECT_STREQ(TransitionEffectName(TransitionEffects().front()), "iettCrossDissolve");
    EXPECT_STREQ(TransitionEffectName(TransitionEffects().back()), "iettCenterZoom1");
    EXPECT_STREQ(TransitionEffectName(iettRandomPoints), "iettRandomPoints");
    // RandomPoints is pinned to the enum value 25.
    EXPECT_EQ(int(iettRandomPoints), 25);

    // 2,900 draws: each effect about 100 times; far from that would be no equal chance.
    std::map<TTransitionEffect, int> drawn;
    for (int i = 0; i < 2900; ++i)
        ++drawn[RandomTransitionEffect()];
    EXPECT_EQ(drawn.size(), 29u);
    // None is never drawn.
    EXPECT_EQ(drawn.count(iettNone), 0u);
    for (const auto &[effect, count] : drawn)
        EXPECT_GT(count, 40) << TransitionEffectName(effect);
}

} // namespace
