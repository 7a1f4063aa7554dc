// Every codec of ours decodes exactly what it encoded.

#include "CodecTestSupport.h"
#include "codecs/Codecs.h"
#include "PictureError.h"

#include <functional>

namespace {

// Bundles one format's encoder, decoder and header reader. holdsAlpha says whether decoded
// pictures keep alpha, and EncoderTest uses it to pick the expected format.
struct TCodec {
    const char *name;
    std::function<QImage(QByteArrayView)> decode;
    std::function<QByteArray(const QImage &)> encode;
    std::function<TPictureHeader(QByteArrayView)> readHeader;
    bool holdsAlpha;
};

// PCX and DCX hold no alpha; ShowThePictureOnWhite checks that they flatten it onto white.
const TCodec Pcx{"PCX", DecodePcx, EncodePcx, ReadPcxHeader, false};
const TCodec Dcx{"DCX", DecodeDcx, EncodeDcx, ReadDcxHeader, false};
const TCodec Tga{"TGA", DecodeTga, EncodeTga, ReadTgaHeader, true};
const TCodec Psd{"PSD", DecodePsd, EncodePsd, ReadPsdHeader, true};

struct TRoundTrip {
    const TCodec *codec;
    const char *pictureName;
    QImage picture;
    int bitCount; // what the written header says
};

// Every pixel has one colour, so each row is one long run. 0xC0 and 0xC1 lie in the range PCX
// reserves for run counts, so even a lone sample of them needs a run packet.
QImage Uniform(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0xC0, 0xC1, 0xFF));
    return picture;
}

// The 301-pixel rows exceed the 63-sample limit of a PCX run and the 128-pixel limit of a Targa or
// PackBits packet, so packets must be split.
const QImage Photo = GradientPicture(37, 23, false);
const QImage PhotoWithAlpha = GradientPicture(31, 17, true);
const QImage LongRows = GradientPicture(301, 4, false);
const QImage Drawing = FewColourPicture(13, 9);
const QImage OnePixel = FewColourPicture(1, 1);
const QImage LongRuns = Uniform(301, 3);

// The PCX rows expect 8 bits for the few-colour and uniform pictures and 24 for gradients. The
// Targa and Photoshop rows expect 24, or 32 when the picture has alpha.
const TRoundTrip RoundTrips[] = {
    {&Pcx, "Photo", Photo, 24},
    {&Pcx, "LongRows", LongRows, 24},
    {&Pcx, "Drawing", Drawing, 8},
    {&Pcx, "OnePixel", OnePixel, 8},
    {&Pcx, "LongRuns", LongRuns, 8},
    {&Dcx, "Photo", Photo, 24},
    {&Dcx, "Drawing", Drawing, 8},
    {&Tga, "Photo", Photo, 24},
    {&Tga, "PhotoWithAlpha", PhotoWithAlpha, 32},
    {&Tga, "LongRows", LongRows, 24},
    {&Tga, "Drawing", Drawing, 24},
    {&Tga, "OnePixel", OnePixel, 24},
    {&Tga, "LongRuns", LongRuns, 24},
    {&Psd, "Photo", Photo, 24},
    {&Psd, "PhotoWithAlpha", PhotoWithAlpha, 32},
    {&Psd, "LongRows", LongRows, 24},
    {&Psd, "Drawing", Drawing, 24},
    {&Psd, "OnePixel", OnePixel, 24},
    {&Psd, "LongRuns", LongRuns, 24},
};

class RoundTripTest : public testing::TestWithParam<TRoundTrip> {};

TEST_P(RoundTripTest, DecodesExactlyWhatItEncoded)
{
    const TRoundTrip &trip = GetParam();
    // The same encoded bytes feed both the decoder and the header reader.
    const QByteArray file = trip.codec->encode(trip.picture);
    EXPECT_TRUE(SamePicture(trip.picture, trip.codec->decode(file)));

    const TPictureHeader header = trip.codec->readHeader(file);
    EXPECT_EQ(header.width, trip.picture.width());
    EXPECT_EQ(header.height, trip.picture.height());
    EXPECT_EQ(header.bitCount, trip.bitCount);
}

INSTANTIATE_TEST_SUITE_P(Codecs, RoundTripTest, testing::ValuesIn(RoundTrips),
                         [](const testing::TestParamInfo<TRoundTrip> &info) {
                             // Codec and picture names together keep each instance name unique,
                             // e.g. PCX_Photo.
                             return std::string(info.param.codec->name) + "_" + info.param.pictureName;
                         });

class EncoderTest : public testing::TestWithParam<const TCodec *> {};

// The source is opaque, so formats without alpha keep every pixel too.
TEST_P(EncoderTest, TakesPicturesOfAnyFormat)
{
    // expected is derived from the converted picture, so any loss from the conversion itself, such
    // as RGB16's 5-6-5 channels, is part of the expectation. Since the source is opaque,
    // premultiplying changes no colour.
    const QImage source = FewColourPicture(11, 5);
    for (const QImage::Format format :
         {QImage::Format_Indexed8, QImage::Format_RGB16, QImage::Format_RGB888,
          QImage::Format_ARGB32_Premultiplied}) {
        const QImage picture = source.convertToFormat(format);
        const QImage expected = picture.convertToFormat(
            picture.hasAlphaChannel() && GetParam()->holdsAlpha ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
        EXPECT_TRUE(SamePicture(expected, GetParam()->decode(GetParam()->encode(picture))))
            << "format " << format;
    }
}

TEST_P(EncoderTest, RefusesAnEmptyPicture)
{
    EXPECT_THROW(GetParam()->encode(QImage()), EPictureError);
}

INSTANTIATE_TEST_SUITE_P(Codecs, EncoderTest, testing::Values(&Pcx, &Dcx, &Tga, &Psd),
                         [](const testing::TestParamInfo<const TCodec *> &info) {
                             return std::string(info.param->name);
                         });

// A transparent, an opaque and a half-transparent pixel, as PCX stores them.
TEST(FormatsWithoutAlpha, ShowThePictureOnWhite)
{
    const QImage picture = PictureOf(3, 1, {qRgba(10, 20, 30, 0), qRgba(10, 20, 30, 255), qRgba(255, 0, 0, 128)}, true);
    const QImage expected = PictureOf(3, 1, {qRgb(255, 255, 255), qRgb(10, 20, 30), qRgb(255, 127, 127)}, false);
    // Alpha 0 gives white. Red at alpha 128 gives a green of 0 · 128/255 + 255 · 127/255 = 127.
    EXPECT_TRUE(SamePicture(expected, DecodePcx(EncodePcx(picture))));
    EXPECT_TRUE(SamePicture(expected, DecodeDcx(EncodeDcx(picture))));
}

struct TOversize {
    const char *name;
    std::function<QByteArray(const QImage &)> encode;
    int width;
    int height;
};

class OversizeTest : public testing::TestWithParam<TOversize> {};

TEST_P(OversizeTest, IsRefusedByTheWriter)
{
    // Filled white so the content is valid and only the size can cause the refusal.
    QImage picture(GetParam().width, GetParam().height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_THROW(GetParam().encode(picture), EPictureError);
}

// Each size is one past the writer's limit in the case name.
INSTANTIATE_TEST_SUITE_P(Codecs, OversizeTest,
                         testing::Values(TOversize{"PcxWiderThan65534", EncodePcx, 65535, 1},
                                         TOversize{"TgaHigherThan65535", EncodeTga, 1, 65536},
                                         TOversize{"PsdWiderThan30000", EncodePsd, 30001, 1}),
                         [](const testing::TestParamInfo<TOversize> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
