/*
 * Reads the Exif, IPTC and XMP data and the ICC profile of an encoded file held in memory through
 * Exiv2, answers single questions about them, and writes them into a newly encoded file. On the
 * writing path, ExifForSave drops tags that described the old file's layout, renews the thumbnail
 * for a JPEG target and sets the orientation and pixel dimensions, while XmpForSave only changes
 * keys already present. Both Exiv2 entry points call PrepareExiv2 first. Reading failures give
 * nullptr or empty results; writing failures give EPictureError.
 */
#include "PictureMetadata.h"

#include "JpegCodec.h"
#include "PictureError.h"

#include <exiv2/exiv2.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

struct TPictureMetadata {
    Exiv2::ExifData exif;
    Exiv2::IptcData iptc;
    Exiv2::XmpData xmp;
    // Empty when the file has no profile.
    QByteArray iccProfile;
};

namespace {

// Exiv2 keeps process-wide state for XMP and logs to standard error unless told otherwise.
void PrepareExiv2()
{
    // A function-local static is initialised once, even when several threads get here together, so
    // muting and XMP setup happen a single time.
    static const bool prepared = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return Exiv2::XmpParser::initialize();
    }();
    (void)prepared;
}

const Exiv2::byte *Bytes(QByteArrayView data)
{
    // No bytes are copied; data must outlive every use of the pointer.
    return reinterpret_cast<const Exiv2::byte *>(data.data());
}

// Tags of the first directory that describe how the old file stored its pixels; written into
// another file they would describe pixels that are not there.
constexpr std::array<std::string_view, 31> layoutTags = {
    "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
    "PhotometricInterpretation", "Thresholding", "FillOrder", "StripOffsets", "SamplesPerPixel",
    "RowsPerStrip", "StripByteCounts", "PlanarConfiguration", "T4Options", "T6Options", "Predictor",
    "ColorMap", "TileWidth", "TileLength", "TileOffsets", "TileByteCounts", "SubIFDs", "ExtraSamples",
    "SampleFormat", "JPEGTables", "JPEGInterchangeFormat", "JPEGInterchangeFormatLength",
    "InterColorProfile", "XMLPacket", "IPTCNAA"};

bool IsStale(const Exiv2::Exifdatum &datum)
{
    // Whole groups of other directories are stale: Thumbnail, SubImage…, SubThumb… and numbered
    // ones such as Image2. In the Image group itself only the layout tags and ImageResources are
    // dropped, and groups such as Photo are kept.
    const std::string group = datum.groupName();
    if (group == "Thumbnail" || group.rfind("SubImage", 0) == 0 || group.rfind("SubThumb", 0) == 0 ||
        (group.rfind("Image", 0) == 0 && group != "Image"))
        return true;
    if (group != "Image")
        return false;
    const std::string name = datum.tagName();
    return name == "ImageResources" ||
           std::find(layoutTags.begin(), layoutTags.end(), name) != layoutTags.end();
}

// A thumbnail of a camera's size (160 x 120 at the most) of the picture.
QByteArray ThumbnailOf(const QImage &picture)
{
    const QSize box(160, 120);
    // A 4000 x 10 picture scales to 160 x 0, which expandedTo turns into 160 x 1.
    const QSize size = picture.width() <= box.width() && picture.height() <= box.height()
                           ? picture.size()
                           : picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // Sampling a large picture down to four times the size first keeps the smoothing pass short.
    const QImage reduced = picture.width() > 4 * size.width()
                               ? picture.scaled(size * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               : picture;
    return EncodeJpeg(reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 80, false);
}

bool HasThumbnail(const Exiv2::ExifData &exif)
{
    return exif.findKey(Exiv2::ExifKey("Exif.Thumbnail.JPEGInterchangeFormat")) != exif.end();
}

Exiv2::ExifData ExifForSave(Exiv2::ExifData exif, const QImage &picture, bool turnedUpright, bool renewThumbnail)
{
    const QSize pictureSize = picture.size();
    // Checked before the loop, because IsStale erases the Thumbnail group with the thumbnail's own
    // tags.
    const bool hadThumbnail = HasThumbnail(exif);
    // erase returns the following entry, so the iterator stays valid while entries go.
    for (auto datum = exif.begin(); datum != exif.end();)
        datum = IsStale(*datum) ? exif.erase(datum) : std::next(datum);
    // With nothing left, no Exif block is made that would hold only the dimensions set below.
    if (exif.empty())
        return exif;
    // A thumbnail is made only where one existed and the target is JPEG; otherwise it stays
    // erased.
    if (hadThumbnail && renewThumbnail) {
        const QByteArray thumbnail = ThumbnailOf(picture);
        Exiv2::ExifThumb(exif).setJpegThumbnail(Bytes(thumbnail), static_cast<long>(thumbnail.size()));
    }
    if (turnedUpright)
        exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(1);
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(pictureSize.width());
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(pictureSize.height());
    return exif;
}

Exiv2::XmpData XmpForSave(Exiv2::XmpData xmp, QSize pictureSize, bool turnedUpright)
{
    // Keys that the XMP lacks are left out rather than added.
    const auto update = [&](const char *key, long value) {
        if (xmp.findKey(Exiv2::XmpKey(key)) != xmp.end())
            xmp[key] = std::to_string(value);
    };
    if (turnedUpright)
        update("Xmp.tiff.Orientation", 1);
    update("Xmp.exif.PixelXDimension", pictureSize.width());
    update("Xmp.exif.PixelYDimension", pictureSize.height());
    update("Xmp.tiff.ImageWidth", pictureSize.width());
    update("Xmp.tiff.ImageLength", pictureSize.height());
    return xmp;
}

void AppendBigEndian(QByteArray &bytes, quint32 value)
{
    // Most significant byte first: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

// Exiv2 writes a PNG profile without the name PNG readers require, so the iCCP chunk is made
// here and put right after the header chunk, where the PNG format wants it.
QByteArray WithPngProfile(const QByteArray &png, const QByteArray &profile)
{
    // The 8-byte PNG signature plus the IHDR chunk (length, type, 13 data bytes, CRC), which the
    // PNG format places first.
    constexpr qsizetype headerEnd = 8 + 4 + 4 + 13 + 4;
    QByteArray chunk("iCCP");
    // The profile name ends in a zero byte, and the next zero names the compression method.
    chunk.append("ICC profile");
    chunk.append('\0');
    chunk.append('\0');      // zlib deflate
    // qCompress puts a 4-byte length in front of the zlib stream; PNG wants the stream alone.
    chunk.append(qCompress(profile).mid(4));
    QByteArray framed;
    // The length counts the data without the 4-byte type, while the CRC covers type and data.
    AppendBigEndian(framed, static_cast<quint32>(chunk.size() - 4));
    framed.append(chunk);
    AppendBigEndian(framed, static_cast<quint32>(crc32(crc32(0, nullptr, 0),
                                                       reinterpret_cast<const Bytef *>(chunk.constData()),
                                                       static_cast<uInt>(chunk.size()))));
    QByteArray result = png;
    result.insert(headerEnd, framed);
    return result;
}

} // namespace

std::shared_ptr<const TPictureMetadata> ReadPictureMetadata(QByteArrayView file)
{
    PrepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(Bytes(file), static_cast<long>(file.size()));
        if (!image.get())
            return nullptr;
        image->readMetadata();
        auto metadata = std::make_shared<TPictureMetadata>();
        metadata->exif = image->exifData();
        metadata->iptc = image->iptcData();
        metadata->xmp = image->xmpData();
        if (image->iccProfileDefined()) {
            const Exiv2::DataBuf *profile = image->iccProfile();
            // The bytes are copied, so the profile outlives the Exiv2 image.
            metadata->iccProfile = QByteArray(reinterpret_cast<const char *>(profile->pData_), profile->size_);
        }
        // Returning nullptr here lets callers test a single pointer for "no metadata".
        if (metadata->exif.empty() && metadata->iptc.empty() && metadata->xmp.empty() && metadata->iccProfile.isEmpty())
            return nullptr;
        return metadata;
    } catch (const Exiv2::AnyError &) {
        return nullptr;
    } catch (const std::exception &) {
        return nullptr;
    }
}

long MetadataNumber(const TPictureMetadata *metadata, const char *exifKey, long fallback)
{
    if (!metadata)
        return fallback;
    const auto datum = metadata->exif.findKey(Exiv2::ExifKey(exifKey));
    // A tag with no values counts as absent; toLong reads its first value.
    return datum == metadata->exif.end() || datum->count() == 0 ? fallback : datum->toLong();
}

int MetadataOrientation(const TPictureMetadata *metadata)
{
    const long value = MetadataNumber(metadata, "Exif.Image.Orientation", 1);
    // Values outside 1 to 8 count as upright.
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
}

QByteArray MetadataThumbnail(const TPictureMetadata *metadata)
{
    if (!metadata)
        return {};
    try {
        const Exiv2::ExifThumbC thumbnail(metadata->exif);
        // Thumbnails in other encodings give an empty result.
        if (std::string(thumbnail.mimeType()) != "image/jpeg")
            return {};
        const Exiv2::DataBuf bytes = thumbnail.copy();
        return QByteArray(reinterpret_cast<const char *>(bytes.pData_), bytes.size_);
    } catch (const Exiv2::AnyError &) {
        return {};
    }
}

QByteArray WritePictureMetadata(const QByteArray &file, const TPictureMetadata &metadata, const QImage &picture,
                                bool turnedUpright)
{
    PrepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(Bytes(file), static_cast<long>(file.size()));
        image->readMetadata();
        // The type of the newly encoded file, not of the file the metadata came from, decides
        // whether the thumbnail is renewed.
        const bool jpeg = image->imageType() == Exiv2::ImageType::jpeg;
        image->setExifData(ExifForSave(metadata.exif, picture, turnedUpright, jpeg));
        image->setIptcData(metadata.iptc);
        image->setXmpData(XmpForSave(metadata.xmp, picture.size(), turnedUpright));
        const bool png = image->imageType() == Exiv2::ImageType::png;
        // A PNG target gets its profile after writing, through WithPngProfile.
        if (!metadata.iccProfile.isEmpty() && !png) {
            Exiv2::DataBuf profile(Bytes(metadata.iccProfile), static_cast<long>(metadata.iccProfile.size()));
            image->setIccProfile(profile, false);
        }
        image->writeMetadata();
        Exiv2::BasicIo &io = image->io();
        // The in-memory io is reopened to read back the whole file that writeMetadata produced.
        io.open();
        const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        const QByteArray result(reinterpret_cast<const char *>(written.pData_), written.size_);
        return png && !metadata.iccProfile.isEmpty() ? WithPngProfile(result, metadata.iccProfile) : result;
    } catch (const Exiv2::AnyError &error) {
        throw EPictureError(std::string("the metadata cannot be written (") + error.what() + ")");
    }
}
