/*
 * Checks the geometry operations: cropping to a rectangle clipped to the picture, exact quarter
 * turns, free-angle rotation onto an enlarged white canvas, and horizontal and vertical flips. The
 * test pictures carry their position or a small index in each pixel, so a pixel that lands in the
 * wrong place shows up as a wrong value. Crop rectangles and turn angles go through gtest
 * parameter suites, and PrintTo overloads name each case. The free-angle tests compare against
 * canvas sizes and coverage worked out here with sine and cosine.
 */
#include "ProcessorGeometry.h"
#include "ProcessorTestPictures.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The kept rectangle is given by inclusive corners and passed to CropPicture unchanged. The
// expected rectangle is what should remain once it is clipped to the picture.
struct TCropCase {
    QSize picture;
    QRect kept;
    QRect expected; // in the picture's coordinates
};

void PrintTo(const TCropCase &c, std::ostream *out)
{
    *out << c.kept.left() << "," << c.kept.top() << " to " << c.kept.right() << "," << c.kept.bottom()
         << " of " << c.picture.width() << "x" << c.picture.height();
}

class CropTest : public testing::TestWithParam<TCropCase> {};

TEST_P(CropTest, KeepsTheRectangleClippedToThePicture)
{
    const TCropCase c = GetParam();
    // The pixels sit in a buffer of exactly the picture's size, so that AddressSanitizer reports
    // any read outside it.
    const QImage drawn = CoordinatePicture(c.picture.width(), c.picture.height());
    // One 32-bit value per pixel. The memcpy of the whole block is valid because RGB32 rows are
    // exactly 4 × width bytes, with no padding.
    std::vector<uint32_t> buffer(size_t(drawn.width() * drawn.height()));
    std::memcpy(buffer.data(), drawn.constBits(), buffer.size() * 4);
    // A QImage built on external memory uses that memory directly, so the buffer must outlive
    // source.
    const QImage source(reinterpret_cast<const uchar *>(buffer.data()), drawn.width(), drawn.height(),
                        drawn.width() * 4, QImage::Format_RGB32);
    QImage cropped;
    CropPicture(source, c.kept, cropped);
    EXPECT_EQ(c.expected.size(), cropped.size());
    // Cutting the expected rectangle from the reference gives pixels whose red and green hold
    // their x and y, so an off-by-one crop shows as different values.
    EXPECT_EQ(PixelsOf(drawn.copy(c.expected)), PixelsOf(cropped));
}

// QRect built from two corner points includes both corners. For example, 10..110 gives a width of
// 101.
QRect Inclusive(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Worked case: 10..110 × 20..70 in a 200×100 picture keeps 101×51 pixels. In the 110×70 picture
// the same corners are clipped to 100×50. The corner (−5, −3) is clipped to 0, so 0..9 gives
// 10×10.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CropTest,
    testing::Values(TCropCase{{200, 100}, Inclusive(10, 20, 110, 70), QRect(10, 20, 101, 51)},
                    // right and bottom one past the last pixel, as a selection to the edges gives
                    TCropCase{{110, 70}, Inclusive(10, 20, 110, 70), QRect(10, 20, 100, 50)},
                    TCropCase{{50, 40}, Inclusive(-5, -3, 9, 9), QRect(0, 0, 10, 10)},
                    TCropCase{{50, 40}, Inclusive(7, 8, 7, 8), QRect(7, 8, 1, 1)},
                    // nothing of the rectangle inside, or it is turned round: the crop is skipped
                    TCropCase{{50, 40}, Inclusive(60, 0, 80, 10), QRect(0, 0, 50, 40)},
                    TCropCase{{50, 40}, Inclusive(30, 20, 10, 5), QRect(0, 0, 50, 40)}));

TEST(Crop, CutsTheAlphaChannelTheSameWay)
{
    // Each pixel has its own alpha, so the test shows that alpha is carried along with the colour.
    const QImage source = PictureOf(3, 2, {0x10000001, 0x20000002, 0x30000003, 0x40000004, 0x50000005,
                                           0x60000006},
                                    QImage::Format_ARGB32);
    QImage cropped;
    // Keeps columns 1 and 2 of both rows: 2, 3 from the first row and 5, 6 from the second.
    CropPicture(source, Inclusive(1, 0, 2, 1), cropped);
    EXPECT_EQ(QImage::Format_ARGB32, cropped.format());
    EXPECT_EQ((std::vector<uint32_t>{0x20000002, 0x30000003, 0x50000005, 0x60000006}), PixelsOf(cropped));
}

// Expected size and row-major pixels after turning SixPixels by degrees.
struct TTurnCase {
    int degrees;
    QSize size;
    std::vector<uint32_t> pixels;
};

void PrintTo(const TTurnCase &c, std::ostream *out)
{
    *out << c.degrees << " degrees";
}

class QuarterTurnTest : public testing::TestWithParam<TTurnCase> {};

// 1 2 3
// 4 5 6
QImage SixPixels(QImage::Format format = QImage::Format_ARGB32)
{
    return PictureOf(3, 2, {1, 2, 3, 4, 5, 6}, format);
}

TEST_P(QuarterTurnTest, TurnsCounterClockwiseExactly)
{
    const TTurnCase c = GetParam();
    QImage turned;
    RotatePicture(SixPixels(), c.degrees, turned);
    EXPECT_EQ(c.size, turned.size());
    EXPECT_EQ(c.pixels, PixelsOf(turned));
}

// At 90°, the first row of the result is the old right column read downward (3, 6), then 2, 5,
// then 1, 4. −90 matches 270, 450 matches 90 and 360 matches 0, so the angle is taken modulo 360.
INSTANTIATE_TEST_SUITE_P(Angles, QuarterTurnTest,
                         testing::Values(TTurnCase{0, {3, 2}, {1, 2, 3, 4, 5, 6}},
                                         TTurnCase{90, {2, 3}, {3, 6, 2, 5, 1, 4}},
                                         TTurnCase{180, {3, 2}, {6, 5, 4, 3, 2, 1}},
                                         TTurnCase{270, {2, 3}, {4, 1, 5, 2, 6, 3}},
                                         TTurnCase{-90, {2, 3}, {4, 1, 5, 2, 6, 3}},
                                         TTurnCase{450, {2, 3}, {3, 6, 2, 5, 1, 4}},
                                         TTurnCase{360, {3, 2}, {1, 2, 3, 4, 5, 6}}));

TEST(QuarterTurn, FourTurnsGiveThePictureBack)
{
    // A non-square picture, so each turn swaps the sides and a wrong swap would not cancel out.
    const QImage original = PhotoLikePicture(301, 203);
    QImage picture = original;
    for (int turn = 0; turn < 4; ++turn) {
        QImage turned;
        RotatePicture(picture, 90, turned);
        picture = turned;
    }
    EXPECT_EQ(PixelsOf(original), PixelsOf(picture));
}

TEST(Rotate, CanvasIsJustLargeEnough)
{
    // The canvas size is rounded up from the rotated bounding box. At 30°, 200·cos30 + 100·sin30 =
    // 223.2 gives 224, and 200·sin30 + 100·cos30 = 186.6 gives 187. At 1° the sizes are 201.7 and
    // 103.5, giving 202×104. A negative angle gives the same box.
    EXPECT_EQ(QSize(224, 187), RotatedCanvasSize({200, 100}, 30));
    EXPECT_EQ(QSize(142, 142), RotatedCanvasSize({100, 100}, 45));
    EXPECT_EQ(QSize(142, 142), RotatedCanvasSize({100, 100}, -45));
    EXPECT_EQ(QSize(202, 104), RotatedCanvasSize({200, 100}, 1));
}

TEST(Rotate, AnyOtherAngleKeepsTheColourInsideAndWhitensTheCorners)
{
    // The canvas corners lie outside the turned rectangle and must be white. The box 80..143 ×
    // 60..126 around the canvas centre lies well inside the picture and must stay pure red.
    const uint32_t red = 0xFFC81E1E;
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(red);
    QImage turned;
    RotatePicture(source, 30, turned);
    ASSERT_EQ(QSize(224, 187), turned.size());
    EXPECT_EQ(QImage::Format_RGB32, turned.format());
    for (const QPoint corner : {QPoint(0, 0), QPoint(223, 0), QPoint(0, 186), QPoint(223, 186)})
        EXPECT_EQ(0xFFFFFFFFu, turned.pixel(corner)) << corner.x() << "," << corner.y();
    for (int y = 60; y < 127; ++y)
        for (int x = 80; x < 144; ++x)
            ASSERT_EQ(red, turned.pixel(x, y)) << x << "," << y;
}

TEST(Rotate, EdgesBlendIntoTheWhiteCorners)
{
    QImage source(100, 100, QImage::Format_RGB32);
    source.fill(0xFF000000);
    QImage turned;
    // At 45° the square's top corner touches the top of the canvas. Row 1 must show an in-between
    // red there, which proves the edges are blended.
    RotatePicture(source, 45, turned);
    // Along the top row the picture's upper corner is reached through grey, not in one step.
    bool grey = false;
    for (int x = 0; x < turned.width(); ++x)
        grey = grey || (qRed(turned.pixel(x, 1)) > 20 && qRed(turned.pixel(x, 1)) < 235);
    EXPECT_TRUE(grey);
}

TEST(Rotate, EveryPixelCoveredByThePictureIsDrawnAndTheRestIsWhite)
{
    QImage source(50, 30, QImage::Format_RGB32);
    source.fill(0xFF000000);
    for (const int degrees : {17, 30, 135, 200, 333}) {
        QImage turned;
        RotatePicture(source, degrees, turned);
        // Maps each canvas pixel centre back onto the source around the picture's centre (25, 15),
        // in radians.
        const double angle = degrees * 3.14159265358979 / 180.0;
        for (int y = 0; y < turned.height(); ++y) {
            for (int x = 0; x < turned.width(); ++x) {
                // Where the pixel's centre lies on the unturned picture, which covers 0..50 x 0..30.
                const double dx = x + 0.5 - turned.width() / 2.0, dy = y + 0.5 - turned.height() / 2.0;
                const double sx = 25 + dx * std::cos(angle) - dy * std::sin(angle);
                const double sy = 15 + dx * std::sin(angle) + dy * std::cos(angle);
                const int red = qRed(turned.pixel(x, y));
                const auto within = [&](double margin) {
                    return sx >= margin && sx <= 50 - margin && sy >= margin && sy <= 30 - margin;
                };
                // There are three bands. More than 1.5 px inside the picture must be pure black.
                // Between 0.5 and 1.5 px inside must show some picture (red below 255). More than
                // 1 px outside must be white. The band between 0.5 px inside and 1 px outside is
                // left unchecked to allow for blending.
                if (within(1.5)) {
                    ASSERT_EQ(0, red) << degrees << ": " << x << "," << y;
                } else if (within(0.5)) {
                    ASSERT_LT(red, 255) << degrees << ": " << x << "," << y;
                } else if (!within(-1.0)) {
                    ASSERT_EQ(255, red) << degrees << ": " << x << "," << y;
                }
            }
        }
    }
}

TEST(Rotate, TurnsCounterClockwise)
{
    // Left half blue, right half red: turned counter-clockwise the red half comes to the top.
    QImage source(101, 101, QImage::Format_RGB32);
    // Columns 0..49 are blue and 50..100 are red.
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x)
            source.setPixel(x, y, x < 50 ? 0xFF0000FF : 0xFFFF0000);
    QImage turned;
    RotatePicture(source, 80, turned);
    const int middle = turned.width() / 2;
    // Samples the middle column 20 px above and below the centre. After an 80° counter-clockwise
    // turn, red should lie above and blue below.
    EXPECT_EQ(0xFFFF0000u, turned.pixel(middle, turned.height() / 2 - 20));
    EXPECT_EQ(0xFF0000FFu, turned.pixel(middle, turned.height() / 2 + 20));
}

TEST(Flip, HorizontalReversesEveryRow)
{
    QImage picture = SixPixels();
    FlipHorizontal(picture);
    // 1 2 3 / 4 5 6 becomes 3 2 1 / 6 5 4.
    EXPECT_EQ((std::vector<uint32_t>{3, 2, 1, 6, 5, 4}), PixelsOf(picture));
}

TEST(Flip, VerticalReversesTheRows)
{
    // Rows (1,2), (3,4), (5,6) come back in reverse order.
    QImage picture = PictureOf(2, 3, {1, 2, 3, 4, 5, 6}, QImage::Format_ARGB32);
    FlipVertical(picture);
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 3, 4, 1, 2}), PixelsOf(picture));
}

TEST(Flip, EachTwiceGivesThePictureBack)
{
    for (const QSize size : {QSize(1, 1), QSize(2, 2), QSize(333, 201), QSize(640, 480)}) {
        const QImage original = PhotoLikePicture(size.width(), size.height());
        QImage picture = original;
        FlipHorizontal(picture);
        // Comparing two bools with NE acts as exclusive or. A picture wider than one pixel must
        // change after one flip, and the 1×1 picture must not.
        EXPECT_NE(size.width() > 1, PixelsOf(original) == PixelsOf(picture));
        FlipHorizontal(picture);
        FlipVertical(picture);
        FlipVertical(picture);
        EXPECT_EQ(PixelsOf(original), PixelsOf(picture));
    }
}

} // namespace
