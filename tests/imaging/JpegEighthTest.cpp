// A JPEG's eighth-size picture made from its blocks' DC terms: the same whichever part of the
// coded data the second thread reads; libjpeg's own 1/8 picture, but where colour is subsampled
// both ways, close to it; nothing for the files it leaves to the decoder and for damaged ones,
// which the decoder then reports as before.
#include "BandPipeline.h"
#include "JpegCodec.h"
#include "JpegEighth.h"
#include "JpegTestFiles.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

const TJpegKind kinds[] = {
    {"colour 4:2:0", 3, 2, 2, 0},
    {"colour 4:2:2", 3, 2, 1, 0},
    {"colour 4:4:4", 3, 1, 1, 0},
    {"colour 4:4:0", 3, 1, 2, 0},
    {"colour 4:2:0 with restart markers", 3, 2, 2, 1},
    {"grey", 1, 1, 1, 0},
    {"grey with restart markers", 1, 1, 1, 2},
    {"grey with sampling factors of 2", 1, 2, 2, 0},
};

class EighthDecode : public testing::TestWithParam<TJpegKind> {};

TEST_P(EighthDecode, GivesTheOneThreadPictureWhereverTheSecondThreadStarts)
{
    const QByteArray jpeg = EncodeWith(GrainyPhoto(333, 251), GetParam());
    const QImage oneThread = DecodeJpegEighth(jpeg, 0.0);
    ASSERT_EQ(oneThread.size(), QSize(42, 32));
    for (const double at : {0.001, 0.1, 0.25, 0.5, 0.77, 0.95}) {
        int64_t secondThreadBlocks = -1;
        const QImage split = DecodeJpegEighth(jpeg, at, &secondThreadBlocks);
        EXPECT_EQ(MaxChannelDifference(split, oneThread), 0) << "second thread from " << at;
        // The second thread's blocks were used, not merely read and thrown away.
        EXPECT_GT(secondThreadBlocks, 0) << "second thread from " << at;
    }
}

// Colours flat over each block of 16 x 16 pixels, with grain in the lightness alone (the same
// step on red, green and blue leaves the colour planes as they are).
QImage FlatColourGrainyLightness(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::srand(11);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int block = x / 16 * 7 + y / 16 * 13;
            const int step = std::rand() % 61 - 30;
            row[x] = qRgb(40 + block * 37 % 170 + step, 40 + block * 53 % 170 + step, 40 + block * 71 % 170 + step);
        }
    }
    return picture;
}

TEST_P(EighthDecode, IsLibjpegsEighth)
{
    const TJpegKind kind = GetParam();
    const bool subsampledBothWays = kind.components == 3 && kind.lumaH == 2 && kind.lumaV == 2;
    const QImage picture = subsampledBothWays ? FlatColourGrainyLightness(333, 251) : GrainyPhoto(333, 251);
    const QByteArray jpeg = EncodeWith(picture, kind);
    const QImage eighth = DecodeJpegEighth(jpeg);
    const QImage libjpeg = LibjpegEighth(jpeg);
    ASSERT_EQ(eighth.size(), libjpeg.size());
    // Where colour is subsampled both ways, libjpeg widens it by a two-pixel inverse DCT rather
    // than by repeating the block's mean; the two agree where the colour is flat over the block.
    EXPECT_LE(MaxChannelDifference(eighth, libjpeg), subsampledBothWays ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EighthDecode, testing::ValuesIn(kinds));

TEST(EighthDecodeApplies, OnlyToSequentialHuffmanCodedGreyOrYCbCr)
{
    const QImage picture = GrainyPhoto(160, 120);
    const TJpegKind colour{"colour", 3, 2, 2, 0};
    const struct {
        const char *name;
        std::function<void(jpeg_compress_struct &)> tweak;
    } leftToTheDecoder[] = {
        {"progressive", [](jpeg_compress_struct &info) { jpeg_simple_progression(&info); }},
        {"arithmetic-coded", [](jpeg_compress_struct &info) { info.arith_code = TRUE; }},
        {"RGB", [](jpeg_compress_struct &info) { jpeg_set_colorspace(&info, JCS_RGB); }},
        {"one scan per component", [](jpeg_compress_struct &info) {
             static jpeg_scan_info scans[3];
             for (int c = 0; c < 3; ++c)
                 scans[c] = {1, {c}, 0, 63, 0, 0};
             info.scan_info = scans;
             info.num_scans = 3;
         }},
    };
    ASSERT_FALSE(DecodeJpegEighth(EncodeWith(picture, colour)).isNull());
    for (const auto &c : leftToTheDecoder) {
        const QByteArray jpeg = EncodeWith(picture, colour, c.tweak);
        EXPECT_TRUE(DecodeJpegEighth(jpeg).isNull()) << c.name;
        // The decoder still makes it.
        EXPECT_EQ(DecodeJpeg(jpeg, QSize(1, 1)).size(), QSize(20, 15)) << c.name;
    }
}

QByteArray Damaged(QByteArray jpeg, const char *marker, int offset, char value)
{
    jpeg[jpeg.indexOf(QByteArray(marker, 2)) + offset] = value;
    return jpeg;
}

TEST(EighthDecodeDamage, GivesNothingAndTheDecoderReportsIt)
{
    const QImage picture = GrainyPhoto(1280, 900); // a megapixel: DecodeJpeg reads it on two cores
    ASSERT_TRUE(WorthUsingTwoCores(picture.width(), picture.height()));
    const QByteArray jpeg = EncodeWith(picture, {"colour", 3, 2, 2, 0});
    const QByteArray restarts = EncodeWith(picture, {"colour with restart markers", 3, 2, 2, 1});
    // 48 bits of ones in a row: no Huffman code is all ones, so the decoder meets bits that start
    // no code there, in the part the second thread reads.
    const QByteArray ones = QByteArray(jpeg).insert(jpeg.size() * 4 / 5, QByteArray("\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 12));
    QByteArray restartsOutOfOrder = restarts;
    restartsOutOfOrder[restarts.indexOf(QByteArray("\xFF\xD1", 2)) + 1] = '\xD2';
    const struct {
        const char *name;
        QByteArray file;
        const char *error; // DecodeJpeg's, which must not change
    } cases[] = {
        {"cut in the first part", jpeg.first(jpeg.size() / 4), "the JPEG file is truncated"},
        {"cut in the second part", jpeg.first(jpeg.size() * 9 / 10), "the JPEG file is truncated"},
        {"end marker missing", jpeg.chopped(2), "the JPEG file is truncated"},
        {"undefined Huffman table", Damaged(jpeg, "\xFF\xDA", 6, '\x33'), "the JPEG data is corrupt"},
        {"restart markers out of order", restartsOutOfOrder, nullptr},
        {"bits that start no code", ones, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(DecodeJpegEighth(c.file, 0.0).isNull()) << c.name;
        EXPECT_TRUE(DecodeJpegEighth(c.file, 0.5).isNull()) << c.name;
        if (!c.error)
            continue;
        const std::string error = ErrorOf([&] { DecodeJpeg(c.file, QSize(1, 1)); });
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
    }
}

TEST(EighthDecodeUse, DecodeJpegGivesItForAThumbnailOfALargePicture)
{
    const QByteArray jpeg = EncodeWith(GrainyPhoto(1280, 900), {"colour", 3, 2, 2, 0});
    const QImage reduced = DecodeJpeg(jpeg, QSize(128, 100));
    EXPECT_EQ(reduced.size(), QSize(160, 113));
    EXPECT_EQ(MaxChannelDifference(reduced, DecodeJpegEighth(jpeg, 0.0)), 0);
}

} // namespace
