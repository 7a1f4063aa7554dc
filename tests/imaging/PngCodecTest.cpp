/*
 * Encodes pictures with EncodePng and reads them back with Qt's decoder and with ReadPngText,
 * checking the colour type chosen, exact pixels, text chunks and resolution.
 */
#include "PngCodec.h"
#include "PngText.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// The colour type in the header chunk: 2 for RGB, 6 for RGBA.
int ColourType(const QByteArray &png)
{
    // In a PNG the 8-byte signature is followed by the IHDR length and type, then width and
    // height, so the bit depth sits at byte 24 and the colour type at byte 25.
    return static_cast<unsigned char>(png.at(25));
}

QImage Decoded(const QByteArray &png)
{
    QImage decoded;
    // A decoding failure is reported here and a null picture returned.
    EXPECT_TRUE(decoded.loadFromData(png, "PNG"));
    return decoded;
}

TEST(PngCodecTest, WritesRgbWhenOpaqueAndRgbaWithAlpha)
{
    const QImage alpha = MakeWithAlpha(20, 10);
    // Premultiplied input is expected back as straight ARGB32 and greyscale input as its RGB32
    // greys, with no channel differing at all.
    const struct {
        const char *name;
        QImage picture;
        QImage expected;
        int colourType;
    } cases[] = {
        {"opaque", MakePhotoLike(20, 10), MakePhotoLike(20, 10), 2},
        {"alpha", alpha, alpha, 6},
        {"premultiplied alpha", alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied),
         alpha.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_ARGB32), 6},
        {"grey", MakeGreys(20, 10).convertToFormat(QImage::Format_Grayscale8), MakeGreys(20, 10), 2},
    };
    for (const auto &c : cases) {
        const QByteArray png = EncodePng(c.picture, 1);
        EXPECT_EQ(ColourType(png), c.colourType) << c.name;
        EXPECT_EQ(MaxChannelDifference(Decoded(png), c.expected), 0) << c.name;
    }
}

TEST(PngCodecTest, KeepsTextAndResolution)
{
    QImage picture = MakePhotoLike(8, 8);
    picture.setText("Thumb::URI", "file:///tmp/a%20b.jpg");
    picture.setText("Comment", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F aus K\xC3\xB6ln"));
    picture.setText("Title", QString::fromUtf8("\xE6\x9D\xB1\xE4\xBA\xAC"));
    picture.setDotsPerMeterX(5000);
    picture.setDotsPerMeterY(2000);
    const QByteArray png = EncodePng(picture, 6);

    const QHash<QByteArray, QByteArray> texts = ReadPngText(png);
    EXPECT_EQ(texts.value("Thumb::URI"), "file:///tmp/a%20b.jpg");
    // The comment fits Latin-1 and is expected as Latin-1 bytes; the title does not fit and is
    // expected as UTF-8.
    EXPECT_EQ(texts.value("Comment"), picture.text("Comment").toLatin1()) << "Latin-1 in a tEXt chunk";
    EXPECT_EQ(texts.value("Title"), picture.text("Title").toUtf8()) << "UTF-8 in an iTXt chunk";
    const QImage decoded = Decoded(png);
    EXPECT_EQ(decoded.text("Title"), picture.text("Title"));
    // PNG stores resolution in pixels per metre, so 5000 and 2000 come back exactly.
    EXPECT_EQ(decoded.dotsPerMeterX(), 5000);
    EXPECT_EQ(decoded.dotsPerMeterY(), 2000);
}

} // namespace
