/*
 * Exercises loading and saving end to end, in a temporary folder for each test. Pictures in
 * writable formats are saved from synthetic images and read back within per-format pixel
 * tolerances. Write-only PostScript and PDF files are rendered by ghostscript instead. Cursor,
 * camera raw and metafile inputs are built byte by byte. Further groups check orientation tags,
 * header probing, and reduced and thumbnail decoding, including the choice between DCT scaling and
 * an embedded thumbnail. Damaged, missing or unreadable files must raise EPictureError with a
 * recognisable message.
 */
#include "PictureError.h"
#include "PictureIO.h"
#include "TestPictures.h"
#include "codecs/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <functional>
#include <string>

namespace {

// Each test gets a fresh QTemporaryDir, so every file it writes goes away with the fixture and
// names can be reused from test to test.
class PictureFiles : public testing::Test {
protected:
    QString Path(const QString &name) const { return folder_.filePath(name); }

    // Saves through SavePicture with the given parameters and returns the path, so the result can
    // go straight into LoadPicture.
    QString Save(const QImage &picture, const QString &name, const TPictureParams &params = {}) const
    {
        const QString path = Path(name);
        SavePicture(picture, path, params);
        return path;
    }

private:
    QTemporaryDir folder_;
};

// ---- round trip over every writable row ----

enum class TKind { Photo, FewColours, BlackAndWhite, Greys, Alpha };

// Maps each kind onto a generator from the test pictures. FewColours asks for 200 colours, which
// stays within a 256-entry palette.
QImage MakePicture(TKind kind, int width, int height)
{
    switch (kind) {
    case TKind::Photo: return MakePhotoLike(width, height);
    case TKind::FewColours: return MakeFewColours(width, height, 200);
    case TKind::BlackAndWhite: return MakeBlackAndWhite(width, height);
    case TKind::Greys: return MakeGreys(width, height);
    case TKind::Alpha: return MakeWithAlpha(width, height);
    }
    return {};
}

struct TRoundTrip {
    const char *extension;
    TKind kind;
    // maxDifference bounds the largest per-channel error of any pixel; 255 leaves it unbounded for
    // lossy codecs. maxMeanDifference bounds the average error. format is the row that the loader
    // must report.
    int maxDifference;        // 0: lossless
    double maxMeanDifference;
    TPictureFileFormat format;
};

void PrintTo(const TRoundTrip &c, std::ostream *out)
{
    *out << c.extension;
}

class WritableRowTest : public PictureFiles, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(WritableRowTest, ReadsBackWhatItWrote)
{
    const TRoundTrip &c = GetParam();
    const QImage picture = MakePicture(c.kind, 48, 32);
    const QString path = Save(picture, QStringLiteral("picture.") + c.extension);
    const TLoadedPicture loaded = LoadPicture(path);
    ASSERT_NE(loaded.params.format, nullptr);
    EXPECT_EQ(loaded.params.format->format, c.format);
    EXPECT_EQ(loaded.params.fileName, path);
    EXPECT_EQ(loaded.params.width, 48);
    EXPECT_EQ(loaded.params.height, 32);
    // Only a positive bit count is required, since it differs from format to format.
    EXPECT_GT(loaded.params.bitCount, 0);
    ASSERT_EQ(loaded.picture.size(), picture.size());
    EXPECT_LE(MaxChannelDifference(loaded.picture, picture), c.maxDifference);
    EXPECT_LE(MeanChannelDifference(loaded.picture, picture), c.maxMeanDifference);
    // The loader returns ARGB32 only for the alpha picture and RGB32 for every other kind,
    // whatever the file stored.
    const QImage::Format expected = c.kind == TKind::Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    EXPECT_EQ(loaded.picture.format(), expected);
}

using enum TPictureFileFormat;

INSTANTIATE_TEST_SUITE_P(ReadableToo, WritableRowTest, testing::Values(
    TRoundTrip{"tif", TKind::Photo, 0, 0, Tiff},
    // Qt's TIFF and icon codecs premultiply alpha on the way: half-transparent pixels may move by 1.
    TRoundTrip{"tiff", TKind::Alpha, 1, 0.1, Tiff},
    TRoundTrip{"gif", TKind::FewColours, 0, 0, Gif},
    TRoundTrip{"jpg", TKind::Photo, 255, 4.0, Jpeg},
    TRoundTrip{"jpeg", TKind::Greys, 255, 2.0, Jpeg},
    TRoundTrip{"bmp", TKind::Photo, 0, 0, Bmp},
    TRoundTrip{"dib", TKind::Photo, 0, 0, Bmp},
    TRoundTrip{"rle", TKind::FewColours, 0, 0, Bmp},
    TRoundTrip{"ico", TKind::Alpha, 1, 0.1, Ico},
    TRoundTrip{"png", TKind::Alpha, 0, 0, Png},
    TRoundTrip{"png", TKind::Photo, 0, 0, Png},
    TRoundTrip{"ppm", TKind::Photo, 0, 0, Pxm},
    TRoundTrip{"pxm", TKind::Photo, 0, 0, Pxm},
    TRoundTrip{"pgm", TKind::Greys, 0, 0, Pxm},
    TRoundTrip{"pbm", TKind::BlackAndWhite, 0, 0, Pxm},
    TRoundTrip{"wbmp", TKind::BlackAndWhite, 0, 0, Wbmp},
    TRoundTrip{"jp2", TKind::Photo, 0, 0, Jp2},
    TRoundTrip{"j2k", TKind::Alpha, 0, 0, J2k},
    TRoundTrip{"jpc", TKind::Photo, 0, 0, J2k},
    TRoundTrip{"j2c", TKind::Photo, 0, 0, J2k},
    TRoundTrip{"pcx", TKind::Photo, 0, 0, Pcx},
    TRoundTrip{"dcx", TKind::FewColours, 0, 0, Dcx},
    TRoundTrip{"tga", TKind::Alpha, 0, 0, Tga},
    TRoundTrip{"targa", TKind::Photo, 0, 0, Tga},
    TRoundTrip{"vda", TKind::Photo, 0, 0, Tga},
    TRoundTrip{"icb", TKind::Photo, 0, 0, Tga},
    TRoundTrip{"vst", TKind::Photo, 0, 0, Tga},
    TRoundTrip{"pix", TKind::Photo, 0, 0, Tga},
    TRoundTrip{"psd", TKind::Alpha, 0, 0, Psd}));

// Rows that can only be written are read back by ghostscript, at the picture's 96 dots an inch.
class WriteOnlyRowTest : public PictureFiles, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(WriteOnlyRowTest, GhostscriptShowsThePicture)
{
    if (Ghostscript().isEmpty())
        GTEST_SKIP() << "ghostscript (gs) is not installed";
    const TRoundTrip &c = GetParam();
    QImage picture = MakePicture(c.kind, 48, 32);
    // 3780 dots a metre is 96 dots an inch (3780 × 0.0254 ≈ 96).
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    const QString path = Save(picture, QStringLiteral("picture.") + c.extension);
    EXPECT_EQ(FindPictureFormat(QString::fromLatin1(c.extension))->format, c.format);
    const bool encapsulated = QByteArray(c.extension) == "eps";
    // EPS is rendered as encapsulated. PDF is rendered at 96 dpi and PostScript at 72, the
    // resolutions at which both come out at 48 x 32 as the next assertion requires.
    const QImage rendered = RenderWithGhostscript(ReadFileBytes(path), encapsulated, c.format == Pdf ? 96 : 72);
    ASSERT_EQ(rendered.size(), picture.size());
    EXPECT_LE(MaxChannelDifference(rendered, picture), c.maxDifference);
    EXPECT_LE(MeanChannelDifference(rendered, picture), c.maxMeanDifference);
    // A write-only row must still be refused by LoadPicture, even though ghostscript can show the
    // file.
    EXPECT_THROW(LoadPicture(path), EPictureError);
}

INSTANTIATE_TEST_SUITE_P(WriteOnly, WriteOnlyRowTest, testing::Values(
    TRoundTrip{"ps", TKind::Photo, 0, 0, PostScript},
    TRoundTrip{"eps", TKind::Photo, 0, 0, PostScript},
    // Qt's PDF writer may store the picture as a JPEG.
    TRoundTrip{"pdf", TKind::Photo, 255, 4.0, Pdf}));

// Error diffusion trades each pixel's exactness for the right colour over a small area, so the
// reduced photo is compared with the original as both look from a little further away.
QImage SeenFromAfar(const QImage &picture)
{
    // Each side shrinks to a quarter, so 192 x 128 becomes 48 x 32, averaging over dithered
    // neighbourhoods.
    return picture.scaled(picture.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The test photo spreads its colours through the whole colour cube, the hardest case for a
// palette; Qt's own reduction to a fixed colour cube is the yardstick.
TEST_F(PictureFiles, GifReducesAPhotoToAGoodPalette)
{
    const QImage photo = MakePhotoLike(192, 128);
    const TLoadedPicture loaded = LoadPicture(Save(photo, "photo.gif"));
    EXPECT_EQ(loaded.params.bitCount, 8);
    const QImage byQt =
        photo.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither).convertToFormat(QImage::Format_RGB32);
    // The palette must beat Qt's dithered reduction by at least a fifth in mean error. Seen from
    // afar, the mean error must also stay under 3.
    EXPECT_LT(MeanChannelDifference(loaded.picture, photo), 0.8 * MeanChannelDifference(byQt, photo));
    EXPECT_LT(MeanChannelDifference(SeenFromAfar(loaded.picture), SeenFromAfar(photo)), 3.0);
}

TEST_F(PictureFiles, GifKeepsTransparency)
{
    const QImage picture = MakeWithAlpha(40, 40);
    const QImage loaded = LoadPicture(Save(picture, "alpha.gif")).picture;
    ASSERT_EQ(loaded.format(), QImage::Format_ARGB32);
    // Relies on MakeWithAlpha giving a fully transparent top-left pixel and an opaque bottom-right
    // one; both must survive the GIF round trip.
    EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(loaded.pixel(39, 39)), 255);
}

TEST_F(PictureFiles, JpegKeepsQualityAndProgressiveFlag)
{
    // Every combination overwrites the same q.jpg.
    for (const int quality : {30, 75, 90, 100}) {
        for (const bool progressive : {false, true}) {
            TPictureParams params;
            params.jpegQuality = quality;
            params.jpegProgressive = progressive;
            const TLoadedPicture loaded = LoadPicture(Save(MakePhotoLike(64, 64), "q.jpg", params));
            // The quality read back may differ from the one written by 1.
            EXPECT_NEAR(loaded.params.jpegQuality, quality, 1) << quality;
            EXPECT_EQ(loaded.params.jpegProgressive, progressive);
            EXPECT_EQ(loaded.params.bitCount, 24);
        }
    }
}

TEST_F(PictureFiles, TiffKeepsItsCompression)
{
    TPictureParams params;
    params.tiffCompression = TTiffCompression::None;
    const QImage picture = MakeFewColours(64, 64, 4);
    const QString plain = Save(picture, "plain.tif", params);
    EXPECT_EQ(LoadPicture(plain).params.tiffCompression, TTiffCompression::None);
    // Without parameters TIFF is saved with LZW. A four-colour picture must then shrink to under a
    // quarter of the uncompressed size.
    const QString lzw = Save(picture, "lzw.tif");
    EXPECT_EQ(LoadPicture(lzw).params.tiffCompression, TTiffCompression::Lzw);
    EXPECT_LT(QFileInfo(lzw).size() * 4, QFileInfo(plain).size());
}

// A bilevel picture read from a fax-compressed TIFF is saved with that compression again; once
// it holds other colours it can only be saved with LZW.
TEST_F(PictureFiles, TiffKeepsFaxCompressionForBilevelPictures)
{
    // 61 is not a multiple of 8, so each 1-bit row ends part way through a byte.
    const QImage page = MakeBlackAndWhite(61, 23);
    for (const TTiffCompression fax :
         {TTiffCompression::CcittRle, TTiffCompression::CcittGroup3, TTiffCompression::CcittGroup4}) {
        TPictureParams params;
        params.tiffCompression = fax;
        const TLoadedPicture read = LoadPicture(Save(page, "fax.tif", params));
        EXPECT_EQ(read.params.tiffCompression, fax);
        EXPECT_EQ(read.params.bitCount, 1);
        EXPECT_EQ(read.picture, page);

        // Saving with the parameters that were read keeps the fax compression, as long as the
        // picture is still bilevel.
        const TLoadedPicture resaved = LoadPicture(Save(read.picture, "resaved.tif", read.params));
        EXPECT_EQ(resaved.params.tiffCompression, fax);
        EXPECT_EQ(resaved.picture, page);

        QImage greyed = read.picture;
        // One grey pixel makes the picture no longer bilevel, so the same parameters must fall
        // back to LZW, still without loss.
        greyed.setPixel(3, 4, qRgb(128, 128, 128));
        const TLoadedPicture lzw = LoadPicture(Save(greyed, "greyed.tif", read.params));
        EXPECT_EQ(lzw.params.tiffCompression, TTiffCompression::Lzw);
        EXPECT_EQ(lzw.picture, greyed);
    }
}

TEST_F(PictureFiles, PngWritesWithTheCompressionLevel)
{
    const QImage photo = MakePhotoLike(128, 128);
    TPictureParams stored;
    stored.pngCompression = 0;
    TPictureParams packed;
    packed.pngCompression = 9;
    const QString plain = Save(photo, "stored.png", stored);
    const QString small = Save(photo, "packed.png", packed);
    // Level 0 must produce more than twice the size of level 9, while level 9 still loses nothing.
    EXPECT_GT(QFileInfo(plain).size(), 2 * QFileInfo(small).size());
    EXPECT_EQ(MaxChannelDifference(LoadPicture(small).picture, photo), 0);
}

TEST_F(PictureFiles, Jpeg2000WithARatioIsSmallerAndClose)
{
    TPictureParams params;
    params.jpeg2000Ratio = 10;
    const QImage photo = MakePhotoLike(128, 96);
    const QString lossy = Save(photo, "lossy.jp2", params);
    const QString lossless = Save(photo, "lossless.jp2");
    // A ratio of 10 must give less than half the default lossless size, with a mean error under 4.
    EXPECT_LT(QFileInfo(lossy).size() * 2, QFileInfo(lossless).size());
    EXPECT_LT(MeanChannelDifference(LoadPicture(lossy).picture, photo), 4.0);
}

// ---- read-only rows ----

// A cursor file: an icon directory of type 2 whose entries carry the hot spot.
QByteArray MakeCursorFile(const QImage &picture)
{
    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "ico").write(picture);
    // Qt writes an icon directory, whose type field starts at byte 2; setting its low byte to 2
    // marks the file as a cursor.
    icon[2] = 2;
    // The first 16-byte directory entry starts at byte 6. In a cursor its planes and bit-count
    // words hold the hot spot. Only the low byte of each little-endian word is set here.
    icon[6 + 4] = 3;      // hot spot x
    icon[6 + 6] = 5;      // hot spot y
    return icon;
}

TEST_F(PictureFiles, ReadsCursors)
{
    const QImage picture = MakeWithAlpha(32, 32);
    WriteFileBytes(Path("arrow.cur"), MakeCursorFile(picture));
    const TLoadedPicture loaded = LoadPicture(Path("arrow.cur"));
    EXPECT_EQ(loaded.params.format->format, Cur);
    // Allows the same 1-level drift as the icon round trip.
    EXPECT_LE(MaxChannelDifference(loaded.picture, picture), 1);
}

// The smallest raw file LibRaw knows: a phone camera's header (at byte 300: data offset, data
// size, width, height, little-endian) and 8-bit Bayer samples, here brighter to the right.
QByteArray MakePhoneCameraRaw(int width, int height)
{
    QByteArray file("NOKIARAW");
    // The header fields start at byte 300, after the magic padded with zeros. More padding
    // follows, so the samples start at dataOffset.
    file.resize(300, '\0');
    // Appends value little-endian, in the given number of bytes.
    const auto append = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const int dataOffset = 512;
    append(dataOffset, 4);
    append(static_cast<quint32>(width * height), 4);
    append(static_cast<quint32>(width), 2);
    append(static_cast<quint32>(height), 2);
    file.resize(dataOffset, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            file.append(static_cast<char>(32 + 192 * x / width));
    return file;
}

int MeanGrey(const QImage &picture, int fromX, int toX)
{
    // Averages qGray over columns fromX up to, but not including, toX on every row, so fromX must
    // be below toX. The sum is 64-bit, so a large area cannot overflow it.
    long long sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            sum += qGray(picture.pixel(x, y));
    return static_cast<int>(sum / (static_cast<long long>(picture.height()) * (toX - fromX)));
}

TEST_F(PictureFiles, ReadsCameraRaw)
{
    WriteFileBytes(Path("phone.raw"), MakePhoneCameraRaw(64, 48));
    const TLoadedPicture loaded = LoadPicture(Path("phone.raw"));
    EXPECT_EQ(loaded.params.format->format, CameraRaw);
    EXPECT_EQ(loaded.params.bitCount, 24);
    ASSERT_EQ(loaded.picture.size(), QSize(64, 48));
    // The rightmost 16 columns (raw samples 176 to 221) must come out more than 40 grey levels
    // brighter than the leftmost 16 (samples 32 to 77).
    EXPECT_GT(MeanGrey(loaded.picture, 48, 64), MeanGrey(loaded.picture, 0, 16) + 40);
    const TPictureHeader header = ProbePicture(Path("phone.raw"));
    EXPECT_EQ(header.width, 64);
    EXPECT_EQ(header.height, 48);
    // A 32 x 32 box fits the 64 x 48 picture at 32 x 24.
    EXPECT_EQ(LoadThumbnail(Path("phone.raw"), QSize(32, 32)).size(), QSize(32, 24));
}

TEST_F(PictureFiles, MetafilesAreListedButCannotBeRead)
{
    for (const char *name : {"drawing.wmf", "drawing.emf"}) {
        // A fixed six-byte header followed by 200 zero bytes. Both extensions must be refused with
        // a message saying the file cannot be read.
        WriteFileBytes(Path(name), QByteArray("\xD7\xCD\xC6\x9A\0\0", 6) + QByteArray(200, '\0'));
        try {
            LoadPicture(Path(name));
            ADD_FAILURE() << name << " loaded";
        } catch (const EPictureError &error) {
            EXPECT_NE(std::string(error.what()).find("cannot be read"), std::string::npos) << error.what();
        }
    }
}

// ---- orientation ----

// A 3 x 2 grid of distinct colours, 16 pixels a cell, as it should look upright.
QRgb CellColour(int column, int row)
{
    // Indexed [row][column]: red, green and blue above yellow, cyan and magenta.
    static const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                                       {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)}};
    return colours[row][column];
}

QRgb UprightPixel(int x, int y)
{
    // Cells are 16 pixels square, so the upright picture is 48 x 32.
    return CellColour(x / 16, y / 16);
}

// The picture as a camera with this orientation tag stores it: stored(x, y) = upright(f(x, y)),
// following the tag's definition of which visual side the stored first row and column are.
QImage StoredForOrientation(int orientation)
{
    const int w = 48;
    const int h = 32;
    // Tags 5 to 8 swap the axes, so the stored picture is 32 wide and 48 high.
    const bool transposed = orientation >= 5;
    QImage stored(transposed ? h : w, transposed ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            QRgb pixel = 0;
            switch (orientation) {
            case 1: pixel = UprightPixel(x, y); break;
            case 2: pixel = UprightPixel(w - 1 - x, y); break;
            case 3: pixel = UprightPixel(w - 1 - x, h - 1 - y); break;
            case 4: pixel = UprightPixel(x, h - 1 - y); break;
            case 5: pixel = UprightPixel(y, x); break;
            // For tag 6, stored (0, 0) is upright (47, 0), in the top-right blue cell, and stored
            // (0, 47) is upright (0, 0). Turning the stored picture a quarter clockwise restores
            // it.
            case 6: pixel = UprightPixel(w - 1 - y, x); break;
            case 7: pixel = UprightPixel(w - 1 - y, h - 1 - x); break;
            case 8: pixel = UprightPixel(y, h - 1 - x); break;
            }
            stored.setPixel(x, y, pixel);
        }
    }
    return stored;
}

QByteArray WithOrientationTag(const QByteArray &jpeg, int orientation)
{
    return WithMetadataEdit(jpeg, [&](Exiv2::Image &image) {
        Exiv2::ExifData exif = image.exifData();
        // The orientation is written as a 16-bit value into a copy of the existing EXIF, which
        // then replaces the image's.
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
        image.setExifData(exif);
    });
}

class OrientationTest : public PictureFiles, public testing::WithParamInterface<int> {};

TEST_P(OrientationTest, JpegLoadsUpright)
{
    const int orientation = GetParam();
    TPictureParams params;
    // Quality 100 keeps the flat cells within the 12-level tolerance checked below.
    params.jpegQuality = 100;
    const QString plain = Save(StoredForOrientation(orientation), "stored.jpg", params);
    // The tag is added after saving, so the pixels stay as stored and only the tag says how to
    // turn them.
    WriteFileBytes(Path("tagged.jpg"), WithOrientationTag(ReadFileBytes(plain), orientation));
    const TLoadedPicture loaded = LoadPicture(Path("tagged.jpg"));
    EXPECT_EQ(loaded.params.orientation, orientation);
    // params.width reports the stored width, which is 32 for the transposing tags, while the
    // picture itself comes back upright at 48 x 32.
    EXPECT_EQ(loaded.params.width, orientation >= 5 ? 32 : 48);
    ASSERT_EQ(loaded.picture.size(), QSize(48, 32));
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Sampling each cell's centre keeps away from the edges, where JPEG blurs neighbouring
            // colours together.
            const QRgb seen = loaded.picture.pixel(column * 16 + 8, row * 16 + 8);
            const QRgb wanted = CellColour(column, row);
            EXPECT_NEAR(qRed(seen), qRed(wanted), 12) << column << "," << row;
            EXPECT_NEAR(qGreen(seen), qGreen(wanted), 12) << column << "," << row;
            EXPECT_NEAR(qBlue(seen), qBlue(wanted), 12) << column << "," << row;
        }
    }
    const QImage thumbnail = LoadThumbnail(Path("tagged.jpg"), QSize(24, 24));
    // The thumbnail is upright too: 48 x 32 in a 24 x 24 box is 24 x 16.
    EXPECT_EQ(thumbnail.size(), QSize(24, 16));
}

// The end of the range is exclusive, so this runs tags 1 to 8.
INSTANTIATE_TEST_SUITE_P(Tags, OrientationTest, testing::Range(1, 9));

// ---- header probe and reduced decoding ----

TEST_F(PictureFiles, ProbeReadsSizeAndBitCount)
{
    Save(MakePhotoLike(40, 30), "colour.jpg");
    QImage grey = MakeGreys(20, 10).convertToFormat(QImage::Format_Grayscale8);
    // Written by Qt's writer straight from a Grayscale8 image, bypassing SavePicture.
    grey.save(Path("grey.jpg"), "jpeg");
    Save(MakeWithAlpha(12, 34), "alpha.png");
    Save(MakePhotoLike(14, 6), "opaque.png");
    Save(MakeFewColours(16, 8, 7), "few.gif");
    Save(MakePhotoLike(33, 17), "photo.jp2");
    Save(MakePhotoLike(21, 11), "photo.ppm");
    Save(MakeGreys(9, 5), "grey.pgm");
    const struct {
        const char *name;
        int width, height, bitCount;
    } cases[] = {{"colour.jpg", 40, 30, 24}, {"grey.jpg", 20, 10, 8}, {"alpha.png", 12, 34, 32}, {"opaque.png", 14, 6, 24},
                 {"few.gif", 16, 8, 2}, {"photo.jp2", 33, 17, 24}, {"photo.ppm", 21, 11, 24},
                 {"grey.pgm", 9, 5, 8}};
    for (const auto &c : cases) {
        const TPictureHeader header = ProbePicture(Path(c.name));
        EXPECT_EQ(header.width, c.width) << c.name;
        EXPECT_EQ(header.height, c.height) << c.name;
        EXPECT_EQ(header.bitCount, c.bitCount) << c.name;
    }
}

TEST_F(PictureFiles, ReducedJpegUsesDctScaling)
{
    const QString path = Save(MakePhotoLike(1600, 1200), "big.jpg");
    TPictureHeader header;
    // 1600 x 1200 fitted to 128 x 128 is 128 x 96. The decode picks the smallest scale in eighths
    // that still covers that fit: 1/8 gives 200 x 150.
    const QImage reduced = LoadPictureReduced(path, QSize(128, 128), &header);
    EXPECT_EQ(reduced.size(), QSize(200, 150));
    EXPECT_EQ(header.width, 1600);
    EXPECT_EQ(header.bitCount, 24);
    // For 500 x 500 the fit is 500 x 375. At 2/8 the picture is 400 x 300, which is too small, so
    // 3/8 gives 600 x 450. A box larger than the picture never enlarges it.
    EXPECT_EQ(LoadPictureReduced(path, QSize(500, 500)).size(), QSize(600, 450));
    EXPECT_EQ(LoadPictureReduced(path, QSize(4000, 4000)).size(), QSize(1600, 1200));
    // LoadThumbnail then scales to the exact fit, 128 x 96.
    EXPECT_EQ(LoadThumbnail(path, QSize(128, 128)).size(), QSize(128, 96));
}

QByteArray WithExifThumbnail(const QByteArray &jpeg, const QByteArray &thumbnail)
{
    return WithMetadataEdit(jpeg, [&](Exiv2::Image &image) {
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Test";
        Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte *>(thumbnail.constData()),
                                                static_cast<long>(thumbnail.size()));
        image.setExifData(exif);
    });
}

TEST_F(PictureFiles, ReducedJpegUsesALargeEnoughExifThumbnail)
{
    const QByteArray photo = ReadFileBytes(Save(MakePhotoLike(1600, 1200), "big.jpg"));
    const QByteArray fitting = ReadFileBytes(Save(MakePhotoLike(160, 120), "thumb.jpg"));
    const QByteArray square = ReadFileBytes(Save(MakePhotoLike(160, 160), "square.jpg"));
    WriteFileBytes(Path("with-thumbnail.jpg"), WithExifThumbnail(photo, fitting));
    WriteFileBytes(Path("with-square.jpg"), WithExifThumbnail(photo, square));
    // The 160 x 120 thumbnail covers the 128 x 96 fit, so it serves the load. For 256 x 256 the
    // fit is 256 x 192, which the thumbnail does not cover, so DCT scaling at 2/8 gives 400 x 300.
    EXPECT_EQ(LoadPictureReduced(Path("with-thumbnail.jpg"), QSize(128, 128)).size(), QSize(160, 120));
    EXPECT_EQ(LoadPictureReduced(Path("with-thumbnail.jpg"), QSize(256, 256)).size(), QSize(400, 300));
    // The square thumbnail does not match the photo's proportions and is passed over in favour of
    // 1/8 DCT scaling.
    EXPECT_EQ(LoadPictureReduced(Path("with-square.jpg"), QSize(128, 128)).size(), QSize(200, 150));
    // A full load ignores the thumbnail.
    EXPECT_EQ(LoadPicture(Path("with-thumbnail.jpg")).picture.size(), QSize(1600, 1200));
}

TEST_F(PictureFiles, SavingAJpegRenewsItsExifThumbnail)
{
    const QByteArray photo = ReadFileBytes(Save(MakePhotoLike(1600, 1200), "big.jpg"));
    const QByteArray thumbnail = ReadFileBytes(Save(MakePhotoLike(160, 120), "thumb.jpg"));
    WriteFileBytes(Path("camera.jpg"), WithOrientationTag(WithExifThumbnail(photo, thumbnail), 6));
    const TLoadedPicture loaded = LoadPicture(Path("camera.jpg"));
    // Tag 6 turns the stored 1600 x 1200 picture into an upright 1200 x 1600.
    ASSERT_EQ(loaded.picture.size(), QSize(1200, 1600));
    const QString saved = Save(loaded.picture, "saved.jpg", loaded.params);
    // The upright picture's own thumbnail serves the reduced load: 90 x 120, not a turned 160 x 120.
    const QImage reduced = LoadPictureReduced(saved, QSize(64, 64));
    EXPECT_EQ(reduced.size(), QSize(90, 120));
    const QImage expected = loaded.picture.scaled(90, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Compared from afar, since the thumbnail went through its own JPEG coding at a small size.
    EXPECT_LT(MeanChannelDifference(SeenFromAfar(reduced), SeenFromAfar(expected)), 6.0);
}

TEST_F(PictureFiles, ReducedJpeg2000DecodesFewerResolutionLevels)
{
    const QString path = Save(MakePhotoLike(1024, 768), "big.jp2");
    // Each discarded resolution level halves both sides. Three levels down, 1024 x 768 becomes 128
    // x 96, which covers the fit for a 128 x 128 box. For 300 x 300 the fit is 300 x 225, so one
    // level down, 512 x 384, is the smallest size that covers it.
    EXPECT_EQ(LoadPictureReduced(path, QSize(128, 128)).size(), QSize(128, 96));
    EXPECT_EQ(LoadPictureReduced(path, QSize(300, 300)).size(), QSize(512, 384));
}

TEST_F(PictureFiles, ReducedQtFormatsKeepAtLeastTheFittedSize)
{
    const QString path = Save(MakePhotoLike(400, 300), "photo.png");
    const QImage reduced = LoadPictureReduced(path, QSize(100, 100));
    // Formats without reduced decoding may return more than was asked, but never less than the 100
    // x 75 fit.
    EXPECT_GE(reduced.width(), 100);
    EXPECT_GE(reduced.height(), 75);
    EXPECT_EQ(LoadThumbnail(path, QSize(100, 100)).size(), QSize(100, 75));
}

// ---- hostile input ----

struct TBadFile {
    const char *name;
    // Turns the bytes of a valid file with validExtension into the bad file. The bad file is saved
    // under badExtension, so the loader chooses its decoder by that name.
    std::function<QByteArray(const QByteArray &valid)> damage;
    const char *validExtension;     // the valid file the damage starts from
    const char *badExtension;
};

void PrintTo(const TBadFile &c, std::ostream *out)
{
    *out << c.name;
}

QByteArray FirstHalf(const QByteArray &valid)
{
    return valid.left(valid.size() / 2);
}

QByteArray Garbage(const QByteArray &)
{
    // The same bytes on every run; the valid file is ignored.
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7919) % 251);
    return bytes;
}

// A JPEG frame header claiming 65535 x 65535 pixels.
QByteArray HugeJpegFrame(const QByteArray &valid)
{
    QByteArray bytes = valid;
    // After the two marker bytes come a 2-byte length and a 1-byte precision, so frame + 5 and
    // frame + 7 start the big-endian height and width.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    bytes[frame + 5] = bytes[frame + 6] = bytes[frame + 7] = bytes[frame + 8] = '\xFF';
    return bytes;
}

// A BMP header claiming 60000 x 60000 pixels.
QByteArray HugeBmp(const QByteArray &valid)
{
    QByteArray bytes = valid;
    // Bytes 18 to 25 of a BMP hold the little-endian 32-bit width and height. Both are cleared and
    // then given the same large value.
    for (int i = 18; i < 26; ++i)
        bytes[i] = 0;
    bytes[19] = bytes[23] = '\xEA';
    bytes[20] = bytes[24] = '\x00';
    return bytes;
}

class BadFileTest : public PictureFiles, public testing::WithParamInterface<TBadFile> {};

TEST_P(BadFileTest, GivesAClearErrorAndNoPicture)
{
    const TBadFile &c = GetParam();
    const QString valid = Save(MakePhotoLike(300, 200), QStringLiteral("valid.") + c.validExtension);
    const QString bad = Path(QStringLiteral("bad.") + c.badExtension);
    WriteFileBytes(bad, c.damage(ReadFileBytes(valid)));
    try {
        LoadPicture(bad);
        ADD_FAILURE() << "a damaged file loaded";
    } catch (const EPictureError &error) {
        // rfind at position 0 checks that the message starts with cannot read followed by a quote.
        EXPECT_EQ(std::string(error.what()).rfind("cannot read \"", 0), 0u) << error.what();
    }
}

// "garbage raw" starts from a PNG but is named .nef, so it reaches the camera raw path. "empty"
// writes zero bytes.
INSTANTIATE_TEST_SUITE_P(Damage, BadFileTest, testing::Values(
    TBadFile{"truncated jpeg", FirstHalf, "jpg", "jpg"},
    TBadFile{"garbage jpeg", Garbage, "jpg", "jpg"},
    TBadFile{"huge jpeg frame", HugeJpegFrame, "jpg", "jpg"},
    TBadFile{"truncated png", FirstHalf, "png", "png"},
    TBadFile{"garbage png", Garbage, "png", "png"},
    TBadFile{"truncated tiff", FirstHalf, "tif", "tif"},
    TBadFile{"garbage tiff", Garbage, "tif", "tif"},
    TBadFile{"garbage gif", Garbage, "gif", "gif"},
    TBadFile{"huge bmp", HugeBmp, "bmp", "bmp"},
    TBadFile{"truncated jp2", FirstHalf, "jp2", "jp2"},
    TBadFile{"garbage j2k", Garbage, "j2k", "j2k"},
    TBadFile{"truncated ppm", FirstHalf, "ppm", "ppm"},
    TBadFile{"truncated pgm", FirstHalf, "pgm", "pgm"},
    TBadFile{"garbage raw", Garbage, "png", "nef"},
    TBadFile{"empty", [](const QByteArray &) { return QByteArray(); }, "png", "png"}));

TEST_F(PictureFiles, MissingFileSaysSo)
{
    try {
        LoadPicture(Path("absent.jpg"));
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EPictureError &error) {
        // The message must name the missing file.
        EXPECT_NE(std::string(error.what()).find("absent.jpg"), std::string::npos) << error.what();
    }
}

TEST_F(PictureFiles, UnknownOrWriteOnlyExtensionsAreNotRead)
{
    // pdf is a write-only row and txt has no row at all; neither may be read, whatever the
    // content.
    WriteFileBytes(Path("page.pdf"), "%PDF-1.4");
    WriteFileBytes(Path("notes.txt"), "text");
    EXPECT_THROW(LoadPicture(Path("page.pdf")), EPictureError);
    EXPECT_THROW(LoadPicture(Path("notes.txt")), EPictureError);
}

} // namespace
