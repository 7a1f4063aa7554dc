/*
 * Checks the table of picture formats and the helpers built on it. Every extension listed in a row
 * must lead back to that row. Lookups must match whole extensions, ignoring case and a leading
 * dot. File names count as known only through their last extension. FitRect must centre a smaller
 * picture as it is, and scale a larger one either to fit inside the box or to cover it.
 */
#include "PictureFormats.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

namespace {

TEST(PictureFormats, EveryExtensionNamesOneRow)
{
    // Each row's extensions field is a semicolon-separated list. Gathering all of them across rows
    // shows that no extension appears in two rows, and each extension must find its own row by
    // address.
    QSet<QString> seen;
    for (const TPictureFormat &row : PictureFormats()) {
        for (const QString &extension : QString::fromLatin1(row.extensions).split(u';')) {
            EXPECT_FALSE(seen.contains(extension)) << extension.toStdString();
            seen.insert(extension);
            EXPECT_EQ(FindPictureFormat(extension), &row) << extension.toStdString();
        }
    }
    // The row count is pinned, so adding or removing a format means updating this number.
    EXPECT_EQ(PictureFormats().size(), 20u);
}

struct TFindCase {
    const char *extension;
    bool found;
    TPictureFileFormat format;
};

class FindPictureFormatTest : public testing::TestWithParam<TFindCase> {};

TEST_P(FindPictureFormatTest, FindsTheRowOfTheExtension)
{
    const TFindCase &c = GetParam();
    // Lookup ignores case and one leading dot but needs the whole extension: "jp" and "jpgx" miss,
    // and the joined list "TIF;TIFF" is not taken as one extension. The format field is only
    // compared when found is true.
    const TPictureFormat *row = FindPictureFormat(QString::fromLatin1(c.extension));
    ASSERT_EQ(row != nullptr, c.found);
    if (row) {
        EXPECT_EQ(row->format, c.format);
    }
}

INSTANTIATE_TEST_SUITE_P(Extensions, FindPictureFormatTest, testing::Values(
    TFindCase{"jpg", true, TPictureFileFormat::Jpeg},
    TFindCase{".JPG", true, TPictureFileFormat::Jpeg},
    TFindCase{"Jif", true, TPictureFileFormat::Jpeg},
    TFindCase{"g3f", true, TPictureFileFormat::Tiff},
    TFindCase{"sr2", true, TPictureFileFormat::CameraRaw},
    TFindCase{"j2c", true, TPictureFileFormat::J2k},
    TFindCase{"eps", true, TPictureFileFormat::PostScript},
    TFindCase{"jp", false, TPictureFileFormat::Jpeg},
    TFindCase{"jpgx", false, TPictureFileFormat::Jpeg},
    TFindCase{"TIF;TIFF", false, TPictureFileFormat::Tiff},
    TFindCase{"", false, TPictureFileFormat::Jpeg},
    TFindCase{".", false, TPictureFileFormat::Jpeg}));

struct TKnownCase {
    const char *fileName;
    bool known;
};

class IsKnownPictureFileTest : public testing::TestWithParam<TKnownCase> {};

TEST_P(IsKnownPictureFileTest, NeedsAReadableExtension)
{
    // Only the text after the last dot of the last path part counts: "archive.b.png" is known,
    // while the dot in "album.2023", a trailing dot and a trailing slash give nothing.
    // "poster.eps" is not known although eps has a row, while wmf and cur are.
    EXPECT_EQ(IsKnownPictureFile(QString::fromUtf8(GetParam().fileName)), GetParam().known) << GetParam().fileName;
}

INSTANTIATE_TEST_SUITE_P(Names, IsKnownPictureFileTest, testing::Values(
    TKnownCase{"holiday.JPG", true},
    TKnownCase{"holiday.jpeg", true},
    TKnownCase{"scan.Tiff", true},
    TKnownCase{"/photos/raw/DSC_0001.NEF", true},
    TKnownCase{"report.pdf", false},
    TKnownCase{"poster.eps", false},
    TKnownCase{"README", false},
    TKnownCase{"/photos/album.2023/README", false},
    TKnownCase{"archive.b.png", true},
    TKnownCase{"cursor.cur", true},
    TKnownCase{"drawing.wmf", true},
    TKnownCase{"notes.txt", false},
    TKnownCase{"trailing.", false},
    TKnownCase{"/photos/a.jpg/", false},
    TKnownCase{"", false}));

struct TFitCase {
    int boxWidth, boxHeight, pictureWidth, pictureHeight;
    bool cover;
    TRect expected;
};

class FitRectTest : public testing::TestWithParam<TFitCase> {};

TEST_P(FitRectTest, PlacesThePictureInTheBox)
{
    const TFitCase &c = GetParam();
    // The rect's fields are left, top, right, bottom. In the first case (1024 - 800) / 2 = 112 and
    // 112 + 800 = 912. Fitted to width 1024, a 2000 x 1000 picture is 512 high, placed at (768 -
    // 512) / 2 = 128. Covering at height 768 it is 1536 wide, starting at (1024 - 1536) / 2 =
    // -256.
    EXPECT_EQ(FitRect(c.boxWidth, c.boxHeight, c.pictureWidth, c.pictureHeight, c.cover), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Boxes, FitRectTest, testing::Values(
    // smaller than the box: only centred, whatever cover says
    TFitCase{1024, 768, 800, 600, false, {112, 84, 912, 684}},
    TFitCase{1024, 768, 800, 600, true, {112, 84, 912, 684}},
    // wider than the box: bars above and below, or overflowing left and right
    TFitCase{1024, 768, 2000, 1000, false, {0, 128, 1024, 640}},
    TFitCase{1024, 768, 2000, 1000, true, {-256, 0, 1280, 768}},
    // the wallpaper case: a 4000 x 3000 photo covering a 1280 x 1024 screen is 1365 x 1024
    TFitCase{1280, 1024, 4000, 3000, true, {-42, 0, 1323, 1024}},
    // taller than the box
    TFitCase{100, 100, 50, 400, false, {44, 0, 57, 100}},
    // halves round away from zero: 5 * 10 / 20 = 2.5 gives 3
    TFitCase{10, 10, 20, 5, false, {0, 4, 10, 7}},
    // exactly the box's size stays
    TFitCase{640, 480, 640, 480, false, {0, 0, 640, 480}}));

TEST(RectSize, CountsBothEdges)
{
    // Width is right - left + 1, so a rect whose right equals its left is 1 wide, and -256 to 1280
    // spans 1537.
    EXPECT_EQ(RectWidth(TRect{10, 0, 10, 0}), 1);
    EXPECT_EQ(RectHeight(TRect{0, -5, 0, 5}), 11);
    EXPECT_EQ(RectWidth(TRect{-256, 0, 1280, 768}), 1537);
}

} // namespace
