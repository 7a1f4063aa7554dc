/*
 * Tests the binary PNM reader and writer: ReadBinaryPnmHeader parses a P5 or P6 header from a
 * device, ReadPnmPixels then reads the samples from the same device into an RGB32 picture, and
 * WritePnm writes 8-bit files. Other PNM kinds give no header, leaving them to Qt. Bad headers and
 * short data raise EPictureError. Large files are read from a QFile and compared with reads of the
 * same bytes from a buffer.
 */
#include "PictureError.h"
#include "PnmCodec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Reads a file from memory the way callers do, header first and then pixels from the same
// position; returns a null picture when the header is not one this reader takes, and hands out the
// header when asked.
QImage ReadPnm(const QByteArray &file, std::optional<TPnmHeader> *header = nullptr)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<TPnmHeader> read = ReadBinaryPnmHeader(buffer);
    if (header)
        *header = read;
    return read ? ReadPnmPixels(buffer, *read) : QImage();
}

// Builds raw sample bytes from small ints, so values above 127 need no escapes.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

struct TPnmCase {
    const char *name;
    QByteArray file;
    int bitCount;
    std::vector<QRgb> pixels; // row by row
};

void PrintTo(const TPnmCase &c, std::ostream *out)
{
    *out << c.name;
}

class PnmReadTest : public testing::TestWithParam<TPnmCase> {};

TEST_P(PnmReadTest, ReadsSamplesIntoOpaquePixels)
{
    const TPnmCase &c = GetParam();
    std::optional<TPnmHeader> header;
    const QImage picture = ReadPnm(c.file, &header);
    ASSERT_TRUE(header.has_value());
    // 24 bits for an 8-bit pixmap, 8 for a greymap, 48 for a 16-bit pixmap.
    EXPECT_EQ(PnmBitCount(*header), c.bitCount);
    ASSERT_EQ(picture.format(), QImage::Format_RGB32);
    ASSERT_EQ(std::size_t(picture.width()) * std::size_t(picture.height()), c.pixels.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(picture.pixel(x, y), c.pixels[std::size_t(y * picture.width() + x)]) << x << "," << y;
}

// Seven pixels a row: four go through the shuffle, three through the plain tail.
const QByteArray sevenColours = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                        255, 0, 128, 0, 255, 0, 9, 9, 9, 200, 100, 50, 0, 0, 0, 1, 1, 1, 2, 2, 2});

// Headers may mix spaces, newlines, tabs and '#' comments; 16-bit samples are big-endian, so
// 0xFFFF is expected as 0xFF and 0x8000 as 0x80.
INSTANTIATE_TEST_SUITE_P(Kinds, PnmReadTest, testing::Values(
    TPnmCase{"pixmap", "P6\n7 2\n255\n" + sevenColours, 24,
             {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112, 0xFF131415,
              0xFFFF0080, 0xFF00FF00, 0xFF090909, 0xFFC86432, 0xFF000000, 0xFF010101, 0xFF020202}},
    TPnmCase{"greymap with comments", "P5 # made by hand\n# two lines\n3 # width\n1\n255\t" + Bytes({0, 128, 255}), 8,
             {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
    TPnmCase{"16-bit pixmap", "P6 2 1 65535\n" + Bytes({0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x80, 0x7F, 0xFF}), 48,
             {0xFFFF8000, 0xFF01007F}},
    TPnmCase{"largest value 15", "P5\n3 1\n15\n" + Bytes({0, 8, 15}), 8, {0xFF000000, 0xFF888888, 0xFFFFFFFF}},
    TPnmCase{"samples above the largest value", "P5\n2 1\n100\n" + Bytes({100, 250}), 8, {0xFFFFFFFF, 0xFFFFFFFF}}));

TEST(PnmRead, OtherKindsAreLeftToQt)
{
    // P1 to P4 are the plain-text and bitmap kinds; ReadBinaryPnmHeader answers with no header for
    // them rather than throwing.
    for (const char *file : {"P1\n1 1\n1\n", "P2\n1 1\n255\n7\n", "P3\n1 1\n255\n1 2 3\n", "P4\n8 1\n\xFF"}) {
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(ReadBinaryPnmHeader(buffer).has_value()) << file;
    }
}

TEST(PnmRead, RefusesBadFilesBeforeAllocating)
{
    const struct {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"not a portable anymap", "GIF89a"},
        {"empty", ""},
        {"header cut short", "P6\n12 "},
        {"no width", "P6\nwide 2\n255\n"},
        {"letters after the height", "P6\n2 2x\n255\n"},
        {"largest value 0", "P5\n1 1\n0\n" + Bytes({0})},
        {"largest value above 65535", "P5\n1 1\n65536\n" + Bytes({0, 0})},
        {"width beyond any picture", "P6\n99999999999 1\n255\n"},
        {"more than 1 GiB of pixels", "P6\n65535 65535\n255\n"},
        {"no pixels", "P6\n0 10\n255\n"},
        {"data cut short", "P6\n4 4\n255\n" + QByteArray(47, '\0')},
    };
    // Each file must throw EPictureError with a non-empty message; reading without a throw is
    // itself a failure. "Data cut short" needs 4 · 4 · 3 = 48 bytes and gets 47.
    for (const auto &c : cases) {
        try {
            ReadPnm(c.file);
            ADD_FAILURE() << c.name << ": read";
        } catch (const EPictureError &error) {
            EXPECT_FALSE(std::string(error.what()).empty()) << c.name;
        }
    }
}

TEST(PnmWrite, WritesWhatTheReaderReadsBack)
{
    // x * 28 reaches 224 at x = 8 and y * 100 reaches 200, so every channel stays within 0..255.
    QImage picture(9, 3, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 28, y * 100, (x * 7 + y * 31) & 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WritePnm(picture, false, buffer);
    // An RGB32 picture written with grey false is a P6 pixmap with largest value 255.
    EXPECT_TRUE(buffer.data().startsWith("P6\n9 3\n255\n"));
    EXPECT_EQ(ReadPnm(buffer.data()), picture);
}

TEST(PnmWrite, LargePicturesComeBackWhole)
{
    // A million pixels or more are written while another thread packs the next block.
    QImage picture(1031, 1025, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y & 255, (x * 7 + y * 31) & 255));
    for (const bool grey : {false, true}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WritePnm(picture, grey, buffer);
        const QImage read = ReadPnm(buffer.data());
        ASSERT_EQ(read.size(), picture.size()) << grey;
        if (!grey) {
            EXPECT_EQ(read, picture);
            continue;
        }
        // In grey mode only red is checked against qGray of the source, at the edges and on rows
        // either side of the middle.
        for (const int y : {0, 511, 512, 1024})
            for (const int x : {0, 700, 1030})
                EXPECT_EQ(qRed(read.pixel(x, y)), qGray(picture.pixel(x, y))) << x << "," << y;
    }
}

// A file of a million pixels or more is read in two halves on two threads; every kind of sample
// must land where a single sequential read puts it, and a file cut short must still be refused.
TEST(PnmRead, LargeFilesReadInPartsMatchASequentialRead)
{
    const int width = 1031;
    const int height = 1025;
    QTemporaryDir folder;
    const struct {
        const char *name;
        QByteArray header;
        int bytesPerPixel;
    } cases[] = {
        {"pixmap", "P6\n1031 1025\n255\n", 3},
        {"greymap", "P5\n1031 1025\n255\n", 1},
        {"16-bit pixmap", "P6\n1031 1025\n65535\n", 6},
    };
    for (const auto &c : cases) {
        QByteArray file = c.header;
        // The pattern mixes in i / 4093 so values do not repeat with a short period and a
        // misplaced part would show.
        for (qsizetype i = 0; i < qsizetype(width) * height * c.bytesPerPixel; ++i)
            file.append(static_cast<char>((i * 7 + i / 4093) & 255));
        const QString path = folder.filePath("large.pnm");
        // The second content drops the last row of samples, so the header promises more than the
        // file holds.
        for (const QByteArray &content : {file, file.chopped(c.bytesPerPixel * width)}) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
            out.close();
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            // Read from a QFile as a real file would be; the expected picture is the buffer read
            // of the same bytes.
            const std::optional<TPnmHeader> header = ReadBinaryPnmHeader(in);
            ASSERT_TRUE(header.has_value()) << c.name;
            if (content.size() < file.size())
                EXPECT_THROW(ReadPnmPixels(in, *header), EPictureError) << c.name;
            else
                EXPECT_EQ(ReadPnmPixels(in, *header), ReadPnm(content)) << c.name;
        }
    }
}

} // namespace
