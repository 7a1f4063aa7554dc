/*
 * Builds a camera-like photo in JPEG, TIFF or PNG, loads it, saves it again in a chosen format and
 * checks with Exiv2 which metadata survived. LoadCameraPhoto writes plain pixels, then rewrites
 * the file's bytes with AddCameraMetadata through WithMetadataEdit, then loads the result, so
 * every test starts from a file whose orientation, tags and ICC profile come from one place.
 * ReadMetadata and ExifText read the saved file back apart from the loader, turning a missing Exif
 * tag into the text "(none)" so that absence can be compared like any value. The parameterised
 * cases split on whether the loader turned the picture upright, which decides the expected
 * orientation and pixel dimensions.
 */
#include "PictureIO.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>

#include <string>

namespace {

// Copies the buffer's bytes into a QByteArray so an ICC profile read back can be compared with the
// one written.
QByteArray ToBytes(const Exiv2::DataBuf &buffer)
{
    return QByteArray(reinterpret_cast<const char *>(buffer.pData_), buffer.size_);
}

// Built once on first call; the same bytes are written into each photo and compared against after
// saving, so both sides agree byte for byte.
const QByteArray &SrgbProfile()
{
    static const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    return profile;
}

// A camera's photo: stored turned (orientation 6), with camera, date, GPS position, an IPTC
// caption, an XMP rating and an ICC profile.
void AddCameraMetadata(Exiv2::Image &image)
{
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Glimmora Optics";
    exif["Exif.Image.Model"] = "GX-1";
    // Exif orientation 6 means the stored pixels need a quarter turn clockwise to show upright,
    // which is why a loader that honours it swaps 64 x 48 into 48 x 64.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(6);
    exif["Exif.Photo.DateTimeOriginal"] = "2023:06:01 12:34:56";
    // Pixel dimensions match the stored size so the test can check that they swap when the picture
    // is saved upright.
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(64);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(48);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "52/1 30/1 1234/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "13/1 24/1 0/1";
    image.setExifData(exif);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "Harbour at noon";
    image.setIptcData(iptc);
    Exiv2::XmpData xmp;
    xmp["Xmp.xmp.Rating"] = "4";
    // The XMP copy of the orientation is checked separately after saving, since a file can carry
    // both and they must agree.
    xmp["Xmp.tiff.Orientation"] = "6";
    image.setXmpData(xmp);
    Exiv2::DataBuf profile(reinterpret_cast<const Exiv2::byte *>(SrgbProfile().constData()),
                           static_cast<long>(SrgbProfile().size()));
    image.setIccProfile(profile);
}

// Writes a 64 x 48 camera photo of the path's format and loads it.
TLoadedPicture LoadCameraPhoto(const QString &path)
{
    SavePicture(MakePhotoLike(64, 48), path, {});
    // Metadata is added by rewriting the saved bytes, so the file holds the tags AddCameraMetadata
    // sets; Exiv2's set calls replace each block whole.
    WriteFileBytes(path, WithMetadataEdit(ReadFileBytes(path), AddCameraMetadata));
    return LoadPicture(path);
}

// Everything ReadMetadata takes from a file; iccProfile stays empty when the file defines none.
struct TFileMetadata {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    QByteArray iccProfile;
};

TFileMetadata ReadMetadata(const QString &fileName)
{
    // Opens the file with Exiv2 directly rather than through LoadPicture, so the checks see what
    // is on disk and not what the loader makes of it.
    auto image = Exiv2::ImageFactory::open(fileName.toStdString());
    image->readMetadata();
    TFileMetadata metadata{image->exifData(), image->iptcData(), image->xmpData(), {}};
    if (image->iccProfileDefined())
        metadata.iccProfile = ToBytes(*image->iccProfile());
    return metadata;
}

// Returns the tag's text, or "(none)" when the tag is absent, so a missing tag fails EXPECT_EQ
// with a readable value instead of dereferencing end().
std::string ExifText(const Exiv2::ExifData &exif, const char *key)
{
    const auto datum = exif.findKey(Exiv2::ExifKey(key));
    return datum == exif.end() ? std::string("(none)") : datum->toString();
}

struct TMetadataCase {
    const char *source;
    const char *target;
    bool turned;      // the loader honours the orientation of JPEG and TIFF files only
};

// Names each case "source to target" in gtest output.
void PrintTo(const TMetadataCase &c, std::ostream *out)
{
    *out << c.source << " to " << c.target;
}

class MetadataTest : public testing::TestWithParam<TMetadataCase> {
protected:
    // Each test gets its own temporary folder, removed with the fixture.
    QTemporaryDir folder_;
};

TEST_P(MetadataTest, SaveKeepsCameraDateGpsAndProfileUpright)
{
    const TLoadedPicture loaded = LoadCameraPhoto(folder_.filePath(QStringLiteral("camera.") + GetParam().source));
    const bool turned = GetParam().turned;
    // A turned source is loaded upright, so its parameters report 1; a PNG source keeps 6 and its
    // stored size.
    EXPECT_EQ(loaded.params.orientation, turned ? 6 : 1);
    ASSERT_EQ(loaded.picture.size(), turned ? QSize(48, 64) : QSize(64, 48));
    const QString target = folder_.filePath(QStringLiteral("saved.") + GetParam().target);
    TPictureParams params = loaded.params;
    params.fileName = target;
    // The loaded parameters are reused with only the file name changed, and the checks below
    // expect the metadata they came with in the target.
    SavePicture(loaded.picture, target, params);

    const TFileMetadata saved = ReadMetadata(target);
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.Make"), "Glimmora Optics");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.Model"), "GX-1");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Photo.DateTimeOriginal"), "2023:06:01 12:34:56");
    EXPECT_EQ(ExifText(saved.exif, "Exif.GPSInfo.GPSLatitude"), "52/1 30/1 1234/100");
    EXPECT_EQ(ExifText(saved.exif, "Exif.GPSInfo.GPSLongitudeRef"), "E");
    // Saved upright, the orientation must become 1 and the pixel dimensions swap to 48 x 64; an
    // unturned PNG source keeps 6 and 64 x 48.
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.Orientation"), turned ? "1" : "6");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Photo.PixelXDimension"), turned ? "48" : "64");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Photo.PixelYDimension"), turned ? "64" : "48");
    EXPECT_EQ(saved.iccProfile, SrgbProfile());
    // IPTC and XMP lookups are asserted before use, since dereferencing end() would be undefined.
    const auto caption = saved.iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    ASSERT_NE(caption, saved.iptc.end());
    EXPECT_EQ(caption->toString(), "Harbour at noon");
    const auto rating = saved.xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
    ASSERT_NE(rating, saved.xmp.end());
    EXPECT_EQ(rating->toString(), "4");
    const auto xmpOrientation = saved.xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    ASSERT_NE(xmpOrientation, saved.xmp.end());
    EXPECT_EQ(xmpOrientation->toString(), turned ? "1" : "6");

    // A turned picture saved upright is not turned a second time when loaded again.
    if (turned) {
        const TLoadedPicture reloaded = LoadPicture(target);
        EXPECT_EQ(reloaded.params.orientation, 1);
        // A threshold of 4 leaves room for the loss of re-encoding while the pixels must still
        // line up with the first load.
        EXPECT_LT(MeanChannelDifference(reloaded.picture, loaded.picture), 4.0);
    }
}

// Only JPEG and TIFF sources are turned on loading; a PNG source is saved with orientation 6 just
// as it was read.
INSTANTIATE_TEST_SUITE_P(Formats, MetadataTest, testing::Values(
    TMetadataCase{"jpg", "jpg", true},
    TMetadataCase{"jpg", "tif", true},
    TMetadataCase{"jpg", "png", true},
    TMetadataCase{"tif", "jpg", true},
    TMetadataCase{"tif", "tif", true},
    TMetadataCase{"png", "jpg", false},
    TMetadataCase{"png", "png", false}));

// A TIFF's Exif holds tags describing its own strip layout and sample depth; these must not be
// copied into a JPEG, while the camera tags still are.
TEST(Metadata, TiffLayoutTagsDoNotFollowIntoAJpeg)
{
    QTemporaryDir folder;
    const TLoadedPicture loaded = LoadCameraPhoto(folder.filePath("scan.tif"));
    const QString target = folder.filePath("scan.jpg");
    SavePicture(loaded.picture, target, loaded.params);
    const TFileMetadata saved = ReadMetadata(target);
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.StripOffsets"), "(none)");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.BitsPerSample"), "(none)");
    EXPECT_EQ(ExifText(saved.exif, "Exif.Image.Make"), "Glimmora Optics");
}

// BMP holds none of this metadata; the save must still succeed and keep the upright 48 x 64
// picture loaded from the turned JPEG.
TEST(Metadata, FormatsWithoutMetadataStillSave)
{
    QTemporaryDir folder;
    const TLoadedPicture loaded = LoadCameraPhoto(folder.filePath("camera.jpg"));
    const QString target = folder.filePath("camera.bmp");
    SavePicture(loaded.picture, target, loaded.params);
    EXPECT_EQ(LoadPicture(target).picture.size(), QSize(48, 64));
}

} // namespace
