// A JPEG decoded in two parts on two threads must give exactly the pixels of a decode on one
// thread, whatever its sampling, restart markers and the row where the parts meet, and must fail
// the same way on a damaged file.
#include "BandPipeline.h"
#include "JpegCodec.h"
#include "JpegOnTwoCores.h"
#include "JpegTestFiles.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

QImage DecodedInTwoParts(const QByteArray &jpeg, QSize size, int splitRow)
{
    QImage picture(size, QImage::Format_RGB32);
    DecodeJpegInTwoParts(jpeg, picture, splitRow);
    return picture;
}

class TwoPartDecode : public testing::TestWithParam<TJpegKind> {};

TEST_P(TwoPartDecode, GivesTheOneThreadPixelsWhereverThePartsMeet)
{
    const QSize size(333, 251);
    const QByteArray jpeg = EncodeWith(GrainyPhoto(size.width(), size.height()), GetParam());
    // Small enough that DecodeJpeg decodes it on one thread.
    ASSERT_FALSE(WorthUsingTwoCores(size.width(), size.height()));
    const QImage oneThread = DecodeJpeg(jpeg);
    for (const int split : {0, 1, 7, 8, 16, 17, 125, BalancedSplitRow(size.height()), 250, 251}) {
        const QImage twoParts = DecodedInTwoParts(jpeg, size, split);
        EXPECT_EQ(MaxChannelDifference(twoParts, oneThread), 0) << "split at row " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoPartDecode, testing::Values(
    TJpegKind{"colour 4:2:0", 3, 2, 2, 0},
    TJpegKind{"colour 4:2:2", 3, 2, 1, 0},
    TJpegKind{"colour 4:4:4", 3, 1, 1, 0},
    TJpegKind{"colour 4:4:0", 3, 1, 2, 0},
    TJpegKind{"colour 4:2:0 with restart markers", 3, 2, 2, 1},
    TJpegKind{"grey", 1, 1, 1, 0}));

TEST(TwoPartDecodeErrors, ADamagedFileFailsAsOnOneThread)
{
    const QSize size(320, 240);
    const QByteArray jpeg = EncodeWith(GrainyPhoto(size.width(), size.height()), {"colour", 3, 2, 2, 0});
    QByteArray undefinedTable = jpeg;
    const qsizetype scan = undefinedTable.indexOf(QByteArray("\xFF\xDA", 2));
    undefinedTable[scan + 6] = '\x33'; // the first component's Huffman tables: 3, never defined
    const struct {
        const char *name;
        QByteArray file;
        const char *error;
    } cases[] = {
        {"cut in the upper part", jpeg.first(jpeg.size() / 4), "the JPEG file is truncated"},
        {"cut in the lower part", jpeg.first(jpeg.size() * 9 / 10), "the JPEG file is truncated"},
        {"end marker missing", jpeg.chopped(2), "the JPEG file is truncated"},
        {"undefined Huffman table", undefinedTable, "the JPEG data is corrupt"},
    };
    for (const auto &c : cases) {
        const std::string twoParts = ErrorOf([&] { DecodedInTwoParts(c.file, size, BalancedSplitRow(size.height())); });
        const std::string oneThread = ErrorOf([&] { DecodeJpeg(c.file); });
        EXPECT_EQ(twoParts.rfind(c.error, 0), 0u) << c.name << ": " << twoParts;
        EXPECT_EQ(twoParts, oneThread) << c.name;
    }
}

TEST(TwoCoreEncode, GivesTheOneThreadBytes)
{
    // Odd sizes exercise the margins past the right and bottom edges; 251 and 481 rows span
    // several bands of the converting thread, and 1301 rows more than its planes hold at once.
    const QSize sizes[] = {{333, 251}, {16, 16}, {17, 1}, {1, 17}, {130, 129}, {640, 481}, {33, 1301}};
    for (const QSize size : sizes) {
        ASSERT_FALSE(WorthUsingTwoCores(size.width(), size.height()));
        for (const QImage &picture : {GrainyPhoto(size.width(), size.height()), MakeWithAlpha(size.width(), size.height())})
            for (const bool progressive : {false, true})
                for (const int quality : {90, 50})
                    EXPECT_EQ(EncodeJpegOnTwoCores(picture, quality, progressive), EncodeJpeg(picture, quality, progressive))
                        << size.width() << "x" << size.height() << " progressive " << progressive << " quality " << quality
                        << " format " << picture.format();
    }
}

TEST(TwoPartDecodeUse, LargeSequentialPicturesAreDecodedInTwoParts)
{
    // DecodeJpeg takes the two-part path for a picture this large; its pixels must still be
    // those of the one-thread decode it would otherwise have made.
    const QSize size(1280, 900);
    const QByteArray jpeg = EncodeWith(GrainyPhoto(size.width(), size.height()), {"colour", 3, 2, 2, 0});
    const QImage decoded = DecodeJpeg(jpeg);
    EXPECT_EQ(MaxChannelDifference(decoded, DecodedInTwoParts(jpeg, size, 0)), 0);
}

} // namespace
