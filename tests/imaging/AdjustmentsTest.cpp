/*
 * Tests the adjustment kinds and ApplyAdjustments. ApplyAdjustments reads a one-byte TAdjustKinds
 * set and rewrites it, so on return the set holds only the kinds that changed the picture.
 * IsNeutral decides for each kind whether the parameters would change a picture of a given size,
 * and a table of cases pins its boundaries. The other tests compare in-place runs, runs from a
 * source into a target, and the optional shrunk copy against the processing calls applied by hand.
 */
#include "Adjustments.h"
#include "ProcessorColour.h"
#include "ProcessorGeometry.h"
#include "Resample.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using K = TAdjustKind;

// Each kind owns one bit, in the order the kinds are applied: Brightness 0x01, Contrast 0x02, HSL
// 0x04, Crop 0x08, Rotate 0x10, FlipH 0x20, FlipV 0x40, Resize 0x80. So HSL, Crop and Rotate give
// 0x04 | 0x08 | 0x10 = 0x1C.
TEST(AdjustKinds, IsOneByteWithABitPerKindInOrder)
{
    EXPECT_EQ(0x00, TAdjustKinds().Byte());
    EXPECT_EQ(0x01, TAdjustKinds({K::Brightness}).Byte());
    EXPECT_EQ(0x81, TAdjustKinds({K::Brightness, K::Resize}).Byte());
    EXPECT_EQ(0x1C, TAdjustKinds({K::HSL, K::Crop, K::Rotate}).Byte());
    EXPECT_EQ(0x60, TAdjustKinds({K::FlipH, K::FlipV}).Byte());
    EXPECT_EQ(0x02, TAdjustKinds({K::Contrast}).Byte());
}

// The | operator joins two sets, and - keeps the left set's kinds that the right lacks. Remove
// takes single kinds out until the set is empty.
TEST(AdjustKinds, UnionDifferenceAndMembership)
{
    const TAdjustKinds some{K::Brightness, K::Crop};
    const TAdjustKinds other{K::Crop, K::FlipV};
    EXPECT_EQ((TAdjustKinds{K::Brightness, K::Crop, K::FlipV}), some | other);
    EXPECT_EQ(TAdjustKinds{K::Brightness}, some - other);
    EXPECT_TRUE(some.Contains(K::Crop));
    EXPECT_FALSE(some.Contains(K::FlipV));
    TAdjustKinds changing = some;
    changing.Remove(K::Brightness);
    changing.Remove(K::Crop);
    EXPECT_TRUE(changing.IsEmpty());
}

// One row of the neutrality table: the kind asked about, its parameters, the size of the picture
// when the kind runs, and the expected answer.
struct TNeutralCase {
    std::string name;
    K kind;
    TAdjustParameters parameters;
    QSize picture;
    bool neutral;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const TNeutralCase &c, std::ostream *out)
{
    *out << c.name;
}

// Starts every row from default parameters with a loaded size of 200 x 100, then lets the row
// change only the fields it tests.
TAdjustParameters With(std::function<void(TAdjustParameters &)> set)
{
    TAdjustParameters parameters;
    parameters.LoadedSize = {200, 100};
    set(parameters);
    return parameters;
}

class NeutralTest : public testing::TestWithParam<TNeutralCase> {};

TEST_P(NeutralTest, TellsWhetherTheKindChangesThePicture)
{
    const TNeutralCase &c = GetParam();
    EXPECT_EQ(c.neutral, IsNeutral(c.kind, c.parameters, c.picture));
}

// Equal to the LoadedSize that With sets, so rows using it test a picture still at its loaded
// size.
const QSize Loaded(200, 100);

INSTANTIATE_TEST_SUITE_P(
    Kinds, NeutralTest,
    testing::Values(
        TNeutralCase{"BrightnessZero", K::Brightness, With([](auto &) {}), Loaded, true},
        TNeutralCase{"BrightnessSet", K::Brightness, With([](auto &p) { p.Brightness = -1; }), Loaded, false},
        TNeutralCase{"ContrastZero", K::Contrast, With([](auto &) {}), Loaded, true},
        TNeutralCase{"ContrastSet", K::Contrast, With([](auto &p) { p.Contrast = 1; }), Loaded, false},
        TNeutralCase{"HSLZero", K::HSL, With([](auto &) {}), Loaded, true},
        TNeutralCase{"HueSet", K::HSL, With([](auto &p) { p.Hue = 1; }), Loaded, false},
        TNeutralCase{"SaturationSet", K::HSL, With([](auto &p) { p.Saturation = -1; }), Loaded, false},
        TNeutralCase{"LightSet", K::HSL, With([](auto &p) { p.Light = 1; }), Loaded, false},
        TNeutralCase{"CropZero", K::Crop, With([](auto &) {}), Loaded, true},
        TNeutralCase{"CropWholePicture", K::Crop, With([](auto &p) {
                         // Pins the crop boundary on a 150 x 80 picture: right 150 with bottom 80
                         // counts as neutral, while right 149 in the next row does not.
                         p.CropRight = 150;
                         p.CropBottom = 80;
                     }),
                     QSize(150, 80), true},
        TNeutralCase{"CropLastPixelIncluded", K::Crop, With([](auto &p) {
                         p.CropRight = 149;
                         p.CropBottom = 80;
                     }),
                     QSize(150, 80), false},
        TNeutralCase{"CropLeftSet", K::Crop, With([](auto &p) { p.CropLeft = 1; }), Loaded, false},
        TNeutralCase{"CropTopSet", K::Crop, With([](auto &p) { p.CropTop = 1; }), Loaded, false},
        TNeutralCase{"RotateZero", K::Rotate, With([](auto &) {}), Loaded, true},
        TNeutralCase{"RotateSet", K::Rotate, With([](auto &p) { p.RotateAngle = 90; }), Loaded, false},
        TNeutralCase{"FlipHOff", K::FlipH, With([](auto &) {}), Loaded, true},
        TNeutralCase{"FlipHOn", K::FlipH, With([](auto &p) { p.FlipHorizontal = true; }), Loaded, false},
        TNeutralCase{"FlipVOff", K::FlipV, With([](auto &) {}), Loaded, true},
        TNeutralCase{"FlipVOn", K::FlipV, With([](auto &p) { p.FlipVertical = true; }), Loaded, false},
        TNeutralCase{"ResizeNone", K::Resize, With([](auto &) {}), Loaded, true},
        // the loaded size counts, not the size the picture has now
        TNeutralCase{"ResizeToLoadedAfterCrop", K::Resize, With([](auto &p) {
                         p.ResizeWidth = 200;
                         p.ResizeHeight = 100;
                     }),
                     QSize(50, 40), true},
        TNeutralCase{"ResizeWidthOnly", K::Resize, With([](auto &p) { p.ResizeWidth = 150; }), Loaded, false},
        TNeutralCase{"ResizeHeightOnly", K::Resize, With([](auto &p) {
                         // The width matches the loaded 200 and the height misses 100 by one, so
                         // one differing side is enough to make Resize count.
                         p.ResizeWidth = 200;
                         p.ResizeHeight = 99;
                     }),
                     Loaded, false}),
    [](const testing::TestParamInfo<TNeutralCase> &info) { return info.param.name; });

TEST(ApplyAdjustments, NeutralKindsLeaveThePictureUntouchedAndDropOut)
{
    QImage picture = PhotoLikePicture(200, 100);
    const QImage original = picture;
    // Every kind is at its neutral setting: the zero defaults, CropRight equal to the 200-pixel
    // width, and ResizeWidth equal to the loaded width. All kinds must drop out, and the buffer
    // must be the same one.
    TAdjustKinds kinds{K::Brightness, K::Contrast, K::HSL, K::Crop, K::Rotate, K::FlipH, K::FlipV, K::Resize};
    TAdjustParameters parameters;
    parameters.CropRight = 200;
    parameters.LoadedSize = {200, 100};
    parameters.ResizeWidth = 200;
    ApplyAdjustments(picture, kinds, parameters);
    EXPECT_TRUE(kinds.IsEmpty());
    EXPECT_EQ(original.constBits(), picture.constBits()); // not even copied
}

TEST(ApplyAdjustments, KeepsTheKindsThatChangeThePicture)
{
    QImage picture = PhotoLikePicture(60, 40);
    // Brightness stays 0 and so drops out. Contrast 20 and the vertical flip change the picture
    // and stay in the set the caller gets back.
    TAdjustKinds kinds{K::Brightness, K::Contrast, K::FlipV};
    TAdjustParameters parameters;
    parameters.Contrast = 20;
    parameters.FlipVertical = true;
    ApplyAdjustments(picture, kinds, parameters);
    EXPECT_EQ((TAdjustKinds{K::Contrast, K::FlipV}), kinds);
}

TEST(ApplyAdjustments, LeavesKindsOutsideTheSetAlone)
{
    const QImage original = PhotoLikePicture(60, 40);
    QImage picture = original;
    // Only the horizontal flip is asked for, so the result must equal a plain flip of the
    // original.
    TAdjustKinds kinds{K::FlipH};
    TAdjustParameters parameters;
    parameters.Brightness = 100; // not in the set
    parameters.FlipHorizontal = true;
    ApplyAdjustments(picture, kinds, parameters);
    QImage expected = original.copy();
    FlipHorizontal(expected);
    EXPECT_EQ(PixelsOf(expected), PixelsOf(picture));
}

TEST(ApplyAdjustments, AppliesInKindOrderEachOnWhatTheEarlierLeft)
{
    const QImage original = PhotoLikePicture(120, 90);
    TAdjustParameters parameters;
    parameters.Brightness = 30;
    parameters.Hue = 40;
    parameters.CropLeft = 10;
    parameters.CropTop = 5;
    parameters.CropRight = 99;
    parameters.CropBottom = 64;
    parameters.RotateAngle = 90;
    parameters.FlipHorizontal = true;
    parameters.LoadedSize = original.size();
    parameters.ResizeWidth = 30; // the height stays as the rotation left it
    // The kinds are listed backwards, yet they run in kind order, each on the previous result. The
    // 120 x 90 picture is cropped from (10, 5) to (99, 64), giving 90 x 60; it is then turned to
    // 60 x 90, flipped, and resized to 30 x 90.
    TAdjustKinds kinds{K::Resize, K::FlipH, K::Rotate, K::Crop, K::HSL, K::Brightness};
    QImage picture = original;
    ApplyAdjustments(picture, kinds, parameters);

    // The same steps by hand, in that order, make the expected picture; the resize uses the
    // bicubic filter.
    QImage expected = original.copy();
    AdjustBrightness(expected, 30);
    AdjustHSL(expected, 40, 0, 0);
    QImage cropped, turned, resized;
    CropPicture(expected, QRect(QPoint(10, 5), QPoint(99, 64)), cropped);
    RotatePicture(cropped, 90, turned);
    FlipHorizontal(turned);
    Resample(turned, {30, 90}, TResampleFilter::Bicubic, resized);
    EXPECT_EQ(QSize(30, 90), picture.size());
    EXPECT_EQ(PixelsOf(resized), PixelsOf(picture));
}

TEST(ApplyAdjustments, ConvertsOtherPixelFormatsFirst)
{
    // An RGB888 picture comes back as RGB32, and brightness 1 raises each channel by one, so
    // 0x102030 becomes 0x112131.
    QImage picture = PictureOf(2, 1, {0xFF102030, 0xFF405060}).convertToFormat(QImage::Format_RGB888);
    TAdjustKinds kinds{K::Brightness};
    TAdjustParameters parameters;
    parameters.Brightness = 1;
    ApplyAdjustments(picture, kinds, parameters);
    EXPECT_EQ(QImage::Format_RGB32, picture.format());
    EXPECT_EQ((std::vector<uint32_t>{0xFF112131, 0xFF415161}), PixelsOf(picture));
}

TEST(ApplyAdjustments, CropClipsARectangleReachingPastThePicture)
{
    // As the expectations read them, pixels carry their x in red and y in green. Right 110 and
    // bottom 70 lie one past the last column and row, so the crop keeps columns 10 to 109 and rows
    // 20 to 69.
    QImage picture = CoordinatePicture(110, 70);
    TAdjustKinds kinds{K::Crop};
    TAdjustParameters parameters;
    parameters.CropLeft = 10;
    parameters.CropRight = 110;
    parameters.CropTop = 20;
    parameters.CropBottom = 70;
    ApplyAdjustments(picture, kinds, parameters);
    EXPECT_EQ(QSize(100, 50), picture.size());
    EXPECT_EQ(qRgb(10, 20, 7), picture.pixel(0, 0));
    EXPECT_EQ(qRgb(109, 69, 7), picture.pixel(99, 49));
}

// From one picture into another: the same pixels as in place, the source untouched, and a target
// of the right size that nobody else holds keeps its buffer.
TEST(ApplyAdjustments, FromSourceIntoTargetGivesWhatInPlaceGives)
{
    const QImage source = PhotoLikePicture(120, 90);
    TAdjustParameters parameters;
    parameters.LoadedSize = source.size();
    parameters.Brightness = 30;
    parameters.Contrast = -20;
    parameters.Hue = 40;
    parameters.CropLeft = 10;
    parameters.CropRight = 99;
    parameters.CropBottom = 89;
    parameters.RotateAngle = 90;
    parameters.FlipHorizontal = true;
    parameters.FlipVertical = true;
    parameters.ResizeWidth = 30;
    // Each kind runs alone twice. The first run works in place on a copy and gives the reference.
    // The second runs from the source into a target pre-made at the reference's size and format,
    // whose buffer address is recorded.
    for (K kind : AllAdjustKinds) {
        TAdjustKinds inPlaceKinds{kind}, intoKinds{kind};
        QImage inPlace = source.copy();
        ApplyAdjustments(inPlace, inPlaceKinds, parameters);
        QImage target(inPlace.size(), inPlace.format());
        const uchar *buffer = target.constBits();
        ApplyAdjustments(source, target, intoKinds, parameters);
        EXPECT_EQ(PixelsOf(inPlace), PixelsOf(target)) << int(kind);
        EXPECT_EQ(inPlaceKinds, intoKinds) << int(kind);
        // The source is compared with a freshly made picture of the same size, so it must come out
        // unchanged.
        EXPECT_EQ(PixelsOf(PhotoLikePicture(120, 90)), PixelsOf(source)) << int(kind);
        // Crop, rotate and resize are checked on pixels and kinds alone; only the other kinds must
        // write into the target's own buffer.
        if (kind != K::Crop && kind != K::Rotate && kind != K::Resize) {
            EXPECT_EQ(buffer, target.constBits()) << int(kind);
        }
    }
}

TEST(ApplyAdjustments, FromSourceIntoTargetSharesTheSourceWhenNothingChanges)
{
    const QImage source = PhotoLikePicture(20, 10);
    QImage target(20, 10, QImage::Format_RGB32);
    TAdjustKinds kinds{K::Brightness, K::FlipH};
    // With default parameters both kinds are neutral. The set empties, and the target ends up
    // sharing the source's pixels instead of keeping its own 20 x 10 buffer.
    ApplyAdjustments(source, target, kinds, TAdjustParameters{});
    EXPECT_TRUE(kinds.IsEmpty());
    EXPECT_EQ(source.constBits(), target.constBits());
}

// The pass that writes the result last makes the copy for the screen when it is a colour
// kind; after a kind that moves pixels around there is none.
TEST(ApplyAdjustments, ShrinksForTheScreenWhenAColourKindWritesLast)
{
    struct TCase {
        TAdjustKinds kinds;
        bool shrunk;
    };
    const TCase cases[] = {
        {{K::Brightness}, true},
        {{K::Brightness, K::Contrast}, true},         // the second in place on the first's result
        {{K::Contrast, K::Rotate}, true},             // rotating by 0 does nothing
        {{K::Brightness, K::FlipH}, false},
        {{K::Brightness, K::Crop}, false},
        {{K::HSL}, false},                            // neutral: nothing written
    };
    const QImage source = PhotoLikePicture(200, 120);
    TAdjustParameters parameters;
    parameters.LoadedSize = source.size();
    parameters.Brightness = 30;
    parameters.Contrast = 20;
    parameters.FlipHorizontal = true;
    parameters.CropLeft = 10;
    parameters.CropRight = 150;
    parameters.CropBottom = 100;
    const QSize size(50, 30);
    for (const TCase &c : cases) {
        TAdjustKinds plainKinds = c.kinds, shrinkingKinds = c.kinds;
        QImage plain, shrinking;
        // The copy is 50 x 30, a quarter of the 200 x 120 source on each side, with its picture
        // pre-made. When no colour kind writes last, the picture must be left null.
        TShrunkCopy shrunk{size, QImage(size, QImage::Format_RGB32)};
        // The run without a shrunk copy is the reference: asking for the copy must change neither
        // the result nor the returned kinds.
        ApplyAdjustments(source, plain, plainKinds, parameters);
        ApplyAdjustments(source, shrinking, shrinkingKinds, parameters, &shrunk);
        EXPECT_EQ(PixelsOf(plain), PixelsOf(shrinking)) << int(c.kinds.Byte());
        EXPECT_EQ(plainKinds, shrinkingKinds) << int(c.kinds.Byte());
        if (c.shrunk) {
            // The copy must equal the plain result shrunk by blocks to 50 x 30.
            EXPECT_EQ(PixelsOf(ShrunkByBlocks(plain, size)), PixelsOf(shrunk.picture)) << int(c.kinds.Byte());
        } else {
            EXPECT_TRUE(shrunk.picture.isNull()) << int(c.kinds.Byte());
        }
    }
}

} // namespace
