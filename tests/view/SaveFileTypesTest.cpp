/*
 * Checks the save dialog's file types: SaveFileFilters gives thirteen filter strings,
 * SaveFileTypeForExtension maps an extension to a type number counted from 1, with 0 for no match,
 * and SaveFileTypeExtension turns a type number back into the extension written in its pattern.
 */
#include "SaveFileTypes.h"

#include <gtest/gtest.h>

TEST(SaveFileTypesTest, TheDialogOffersTheThirteenTypesInTheirOrder)
{
    const QStringList filters = SaveFileFilters();
    ASSERT_EQ(filters.size(), 13);
    EXPECT_EQ(filters.front(), "JPEG Bitmap (JPG) (*.jpg)");
    EXPECT_EQ(filters[5], "OS/2 Bitmap (BMP) (*.bmp)");
    EXPECT_EQ(filters.back(), "JPEG2000 Code Stream (J2K) (*.j2k)");
}

TEST(SaveFileTypesTest, AnExtensionPicksTheFirstTypeWhosePatternHoldsIt)
{
    const struct {
        const char *extension;
        int type;
    } cases[] = {
        {".jpg", 1}, {".JPG", 1}, {".tif", 2}, {".png", 4}, {".bmp", 5}, // the Windows one, not OS/2
        {".pbm", 11}, {".j2k", 13}, {".jpeg", 0}, {".tiff", 0}, {".gif", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SaveFileTypeForExtension(QString::fromLatin1(c.extension)), c.type) << c.extension;
}

TEST(SaveFileTypesTest, ATypesExtensionComesFromItsPattern)
{
    EXPECT_EQ(SaveFileTypeExtension(1), "jpg");
    EXPECT_EQ(SaveFileTypeExtension(12), "jp2");
    EXPECT_EQ(SaveFileTypeExtension(0), "");
    // Numbers outside 1 to 13 give an empty extension.
    EXPECT_EQ(SaveFileTypeExtension(14), "");
}
