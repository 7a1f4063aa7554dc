#include "PictureIO.h"

#include "CameraRawCodec.h"
#include "GifCodec.h"
#include "Jpeg2000Codec.h"
#include "JpegCodec.h"
#include "Orientation.h"
#include "PdfWriter.h"
#include "PictureError.h"
#include "PictureLimits.h"
#include "PictureMetadata.h"
#include "PngCodec.h"
#include "PnmCodec.h"
#include "QtCodec.h"
#include "TiffFaxCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <tiff.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

using enum TPictureFileFormat;

// A picture file larger than this is not read into memory (raw files are some tens of MB).
constexpr qint64 maxFileBytes = qint64(1) << 30;

std::string Quoted(const QString &fileName)
{
    return "\"" + QDir::toNativeSeparators(fileName).toStdString() + "\"";
}

std::string FormatName(const TPictureFormat &format)
{
    return format.description;
}

TJpeg2000Container ContainerOf(TPictureFileFormat format)
{
    return format == Jp2 ? TJpeg2000Container::File : TJpeg2000Container::CodeStream;
}

const char *QtFormatOf(TPictureFileFormat format)
{
    switch (format) {
    case Tiff: return "tiff";
    case Gif: return "gif";
    case Bmp: return "bmp";
    case Ico:
    case Cur: return "ico";
    case Png: return "png";
    case Pxm: return "ppm";
    case Wbmp: return "wbmp";
    default: return nullptr;
    }
}

[[noreturn]] void CannotRead(const TPictureFormat &format)
{
    throw EPictureError(FormatName(format) + " pictures cannot be read");
}

[[noreturn]] void CannotWrite(const TPictureFormat &format)
{
    throw EPictureError(FormatName(format) + " pictures cannot be written");
}

TPictureHeader ReadHeader(const TPictureFormat &format, QByteArrayView data)
{
    switch (format.format) {
    case Jpeg: {
        const TJpegInfo info = ReadJpegInfo(data);
        return {info.width, info.height, info.bitCount};
    }
    case Jp2:
    case J2k: return ReadJpeg2000Header(data, ContainerOf(format.format));
    case CameraRaw: return ReadCameraRawHeader(data);
    case Gif: return ReadGifHeader(data);
    case Pcx: return ReadPcxHeader(data);
    case Dcx: return ReadDcxHeader(data);
    case Tga: return ReadTgaHeader(data);
    case Psd: return ReadPsdHeader(data);
    default:
        if (const char *qtFormat = QtFormatOf(format.format))
            return ReadQtPictureHeader(data, qtFormat);
        CannotRead(format);
    }
}

// The pixels of a file held in memory, as stored. With a valid minimumSize the reader may decode
// smaller, down to that size.
QImage Decode(const TPictureFormat &format, QByteArrayView data, QSize minimumSize)
{
    switch (format.format) {
    case Jpeg: return DecodeJpeg(data, minimumSize);
    case Jp2:
    case J2k: return DecodeJpeg2000(data, ContainerOf(format.format), minimumSize);
    case CameraRaw: return DecodeCameraRaw(data, minimumSize);
    case Pcx: return DecodePcx(data);
    case Dcx: return DecodeDcx(data);
    case Tga: return DecodeTga(data);
    case Psd: return DecodePsd(data);
    default:
        if (const char *qtFormat = QtFormatOf(format.format))
            return DecodeWithQt(data, qtFormat, minimumSize);
        CannotRead(format);
    }
}

// What a save keeps of a TIFF file's compression tag; every other compression is written as LZW.
TTiffCompression TiffCompressionOf(long tag)
{
    switch (tag) {
    case COMPRESSION_NONE: return TTiffCompression::None;
    case COMPRESSION_CCITTRLE: return TTiffCompression::CcittRle;
    case COMPRESSION_CCITTFAX3: return TTiffCompression::CcittGroup3;
    case COMPRESSION_CCITTFAX4: return TTiffCompression::CcittGroup4;
    default: return TTiffCompression::Lzw;
    }
}

// The parameters a save of the file's own format would need to write it as it was.
void KeepEncodingParams(const TPictureFormat &format, QByteArrayView data, TPictureParams &params)
{
    if (format.format == Jpeg) {
        const TJpegInfo info = ReadJpegInfo(data);
        if (info.quality > 0)
            params.jpegQuality = info.quality;
        params.jpegProgressive = info.progressive;
    }
    if (format.format == Tiff)
        params.tiffCompression = TiffCompressionOf(MetadataNumber(params.metadata.get(), "Exif.Image.Compression", 0));
}

void EncodePxm(const QImage &picture, const QString &extension, QIODevice &out)
{
    if (extension.compare(u"pbm", Qt::CaseInsensitive) == 0)
        EncodeWithQt(picture.convertToFormat(QImage::Format_Mono), "pbm", out);
    else
        WritePnm(picture, extension.compare(u"pgm", Qt::CaseInsensitive) == 0, out);
}

void WriteAll(QIODevice &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw EPictureError(out.errorString().toStdString());
}

// The fax compression a TIFF file is saved with, if it has one.
std::optional<TFaxCompression> FaxCompressionOf(TTiffCompression compression)
{
    switch (compression) {
    case TTiffCompression::CcittRle: return TFaxCompression::Rle;
    case TTiffCompression::CcittGroup3: return TFaxCompression::Group3;
    case TTiffCompression::CcittGroup4: return TFaxCompression::Group4;
    default: return std::nullopt;
    }
}

void EncodeTiff(const QImage &picture, TTiffCompression compression, QIODevice &out)
{
    const std::optional<TFaxCompression> fax = FaxCompressionOf(compression);
    if (fax && IsBilevel(picture))
        WriteAll(out, EncodeFaxTiff(picture, *fax));
    else
        EncodeWithQt(picture, "tiff", out, -1, compression == TTiffCompression::None ? 0 : 1);
}

// Every writable format but JPEG and PNG, whose encoders give the whole file (EncodeInMemory).
void Encode(const TPictureFormat &format, const QString &extension, const QImage &picture,
            const TPictureParams &params, QIODevice &out)
{
    switch (format.format) {
    case Tiff: EncodeTiff(picture, params.tiffCompression, out); break;
    case Gif: WriteAll(out, EncodeGif(picture)); break;
    case Bmp: EncodeWithQt(picture, "bmp", out); break;
    case Ico:
        if (picture.width() > 256 || picture.height() > 256)
            throw EPictureError("an icon is at most 256 x 256 pixels");
        EncodeWithQt(picture, "ico", out);
        break;
    case Pxm: EncodePxm(picture, extension, out); break;
    case Wbmp: EncodeWithQt(picture.convertToFormat(QImage::Format_Mono), "wbmp", out); break;
    case Jp2:
    case J2k: WriteAll(out, EncodeJpeg2000(picture, ContainerOf(format.format), params.jpeg2000Ratio)); break;
    case Pdf: WriteAll(out, EncodePdf(picture)); break;
    case PostScript:
        WriteAll(out, EncodePostScript(picture, extension.compare(u"eps", Qt::CaseInsensitive) == 0));
        break;
    case Pcx: WriteAll(out, EncodePcx(picture)); break;
    case Dcx: WriteAll(out, EncodeDcx(picture)); break;
    case Tga: WriteAll(out, EncodeTga(picture)); break;
    case Psd: WriteAll(out, EncodePsd(picture)); break;
    default: CannotWrite(format);
    }
}

// The file in memory, where Exiv2 can add metadata: as its encoder gives it, or written into a
// buffer.
QByteArray EncodeInMemory(const TPictureFormat &format, const QString &extension, const QImage &picture,
                          const TPictureParams &params)
{
    switch (format.format) {
    case Jpeg: return EncodeJpeg(picture, params.jpegQuality, params.jpegProgressive);
    case Png: return EncodePng(picture, params.pngCompression);
    default: {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        Encode(format, extension, picture, params, buffer);
        return encoded;
    }
    }
}

// Formats whose Exif, IPTC, XMP and ICC data are read on loading and written on saving.
bool CarriesMetadata(TPictureFileFormat format)
{
    return format == Jpeg || format == Tiff || format == Png;
}

bool HasOrientation(TPictureFileFormat format)
{
    return format == Jpeg || format == Tiff;
}

// A picture in one of the two formats the program works in. Its colour profile travels in the
// metadata, so the picture itself carries none that a writer would add a second time.
QImage Normalized(const QImage &picture)
{
    const QImage::Format wanted = picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage normalized = picture.format() == wanted ? picture : picture.convertToFormat(wanted);
    if (normalized.colorSpace().isValid())
        normalized.setColorSpace(QColorSpace());
    return normalized;
}

// The row of the file's extension, which must be able to read or write as asked.
const TPictureFormat &FormatOf(const QString &fileName, bool writing)
{
    const QString extension = PictureFileExtension(fileName);
    const TPictureFormat *format = FindPictureFormat(extension);
    if (!format)
        throw EPictureError("the extension \"." + extension.toStdString() + "\" is not a picture format");
    if (writing && !format->canWrite)
        CannotWrite(*format);
    if (!writing && !format->canRead)
        CannotRead(*format);
    return *format;
}

void OpenForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        throw EPictureError(file.errorString().toStdString());
    if (file.size() > maxFileBytes)
        throw EPictureError("the file is larger than 1 GiB");
}

QByteArray ReadWholeFile(const QString &fileName)
{
    QFile file(fileName);
    OpenForReading(file);
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EPictureError(file.errorString().toStdString());
    if (data.isEmpty())
        throw EPictureError("the file is empty");
    return data;
}

// A binary greymap or pixmap streams from the file straight into the picture, without the
// file held in memory; other portable anymaps, like every other format, are read whole. Opens
// the file and reads the header of such a file, leaving the file at its first sample.
std::optional<TPnmHeader> OpenBinaryPnm(const TPictureFormat &format, QFile &file)
{
    if (format.format != Pxm)
        return std::nullopt;
    OpenForReading(file);
    return ReadBinaryPnmHeader(file);
}

TPictureHeader PnmPictureHeader(const TPnmHeader &pnm)
{
    return {pnm.width, pnm.height, PnmBitCount(pnm)};
}

void KeepHeader(const TPictureHeader &header, TPictureParams &params)
{
    params.width = header.width;
    params.height = header.height;
    params.bitCount = header.bitCount;
}

// Runs a step of reading a file, naming the file in any error it raises.
template <typename Step>
auto ReadingFile(const QString &fileName, Step step)
{
    try {
        return step();
    } catch (const EPictureError &error) {
        throw EPictureError("cannot read " + Quoted(fileName) + ": " + error.what());
    } catch (const std::bad_alloc &) {
        throw EPictureError("cannot read " + Quoted(fileName) + ": not enough memory");
    }
}

// The smallest picture size, in the file's own orientation, that still fills the box once the
// picture is turned upright and fitted into it.
QSize MinimumDecodedSize(const TPictureHeader &header, QSize box, int orientation)
{
    if (OrientationTransposes(orientation))
        box.transpose();
    const double scale = std::min({1.0, static_cast<double>(box.width()) / header.width,
                                   static_cast<double>(box.height()) / header.height});
    return QSize(std::max(1, static_cast<int>(std::ceil(header.width * scale - 1e-9))),
                 std::max(1, static_cast<int>(std::ceil(header.height * scale - 1e-9))));
}

// The Exif thumbnail when it shows the whole picture (same aspect) at least at minimumSize.
QImage UsableExifThumbnail(const TPictureMetadata *metadata, const TPictureHeader &header, QSize minimumSize)
{
    const QByteArray thumbnail = MetadataThumbnail(metadata);
    if (thumbnail.isEmpty())
        return {};
    try {
        const TJpegInfo info = ReadJpegInfo(thumbnail);
        const bool largeEnough = info.width >= minimumSize.width() && info.height >= minimumSize.height();
        const double aspect = static_cast<double>(header.width) / header.height;
        const double thumbnailAspect = static_cast<double>(info.width) / info.height;
        if (!largeEnough || std::abs(aspect / thumbnailAspect - 1.0) > 0.02)
            return {};
        return DecodeJpeg(thumbnail);
    } catch (const EPictureError &) {
        return {};
    }
}

// QSaveFile writes a temporary file with the target's permissions beside it and renames it over
// the target only when everything was written; a failed write leaves the target untouched and
// names the file system's error (disk full, read-only) rather than the encoder's.
template <typename Write>
void WriteFileSafely(const QString &fileName, Write write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EPictureError(file.errorString().toStdString());
    try {
        write(static_cast<QIODevice &>(file));
    } catch (const EPictureError &) {
        if (file.error() != QFileDevice::NoError)
            throw EPictureError(file.errorString().toStdString());
        throw;
    }
    if (!file.commit())
        throw EPictureError(file.errorString().toStdString());
}

} // namespace

TLoadedPicture LoadPicture(const QString &fileName)
{
    return ReadingFile(fileName, [&] {
        const TPictureFormat &format = FormatOf(fileName, false);
        TLoadedPicture loaded;
        TPictureParams &params = loaded.params;
        params.fileName = fileName;
        params.format = &format;
        QFile file(fileName);
        if (const std::optional<TPnmHeader> pnm = OpenBinaryPnm(format, file)) {
            KeepHeader(PnmPictureHeader(*pnm), params);
            loaded.picture = ReadPnmPixels(file, *pnm);
            return loaded;
        }
        const QByteArray data = ReadWholeFile(fileName);
        if (CarriesMetadata(format.format))
            params.metadata = ReadPictureMetadata(data);
        if (HasOrientation(format.format))
            params.orientation = MetadataOrientation(params.metadata.get());
        KeepEncodingParams(format, data, params);
        KeepHeader(ReadHeader(format, data), params);
        loaded.picture = Normalized(OrientPicture(Decode(format, data, {}), params.orientation));
        return loaded;
    });
}

TPictureHeader ProbePicture(const QString &fileName)
{
    return ReadingFile(fileName, [&] {
        const TPictureFormat &format = FormatOf(fileName, false);
        QFile file(fileName);
        if (const std::optional<TPnmHeader> pnm = OpenBinaryPnm(format, file))
            return PnmPictureHeader(*pnm);
        return ReadHeader(format, ReadWholeFile(fileName));
    });
}

QImage LoadPictureReduced(const QString &fileName, QSize box, TPictureHeader *header)
{
    return ReadingFile(fileName, [&] {
        const TPictureFormat &format = FormatOf(fileName, false);
        QFile file(fileName);
        if (const std::optional<TPnmHeader> pnm = OpenBinaryPnm(format, file)) {
            if (header)
                *header = PnmPictureHeader(*pnm);
            return ReadPnmPixels(file, *pnm);
        }
        const QByteArray data = ReadWholeFile(fileName);
        const TPictureHeader fileHeader = ReadHeader(format, data);
        if (header)
            *header = fileHeader;
        std::shared_ptr<const TPictureMetadata> metadata;
        if (HasOrientation(format.format))
            metadata = ReadPictureMetadata(data);
        const int orientation = MetadataOrientation(metadata.get());
        const QSize minimumSize = MinimumDecodedSize(fileHeader, box, orientation);
        QImage picture = UsableExifThumbnail(metadata.get(), fileHeader, minimumSize);
        if (picture.isNull())
            picture = Decode(format, data, minimumSize);
        return Normalized(OrientPicture(picture, orientation));
    });
}

QImage LoadThumbnail(const QString &fileName, QSize box, TPictureHeader *header)
{
    const QImage picture = LoadPictureReduced(fileName, box, header);
    const TRect fitted = FitRect(box.width(), box.height(), picture.width(), picture.height(), false);
    const QSize size(std::max(1, fitted.Right - fitted.Left), std::max(1, fitted.Bottom - fitted.Top));
    return size == picture.size() ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool CanSavePicture(const QString &fileName)
{
    const TPictureFormat *format = FindPictureFormat(PictureFileExtension(fileName));
    return format && format->canWrite;
}

void SavePicture(const QImage &picture, const QString &fileName, const TPictureParams &params)
{
    try {
        const TPictureFormat &format = FormatOf(fileName, true);
        const QString extension = PictureFileExtension(fileName);
        if (picture.isNull())
            throw EPictureError("there is no picture");
        // Formats that carry metadata are encoded in memory, where Exiv2 adds it; the others
        // stream straight into the file.
        WriteFileSafely(fileName, [&](QIODevice &file) {
            if (!CarriesMetadata(format.format)) {
                Encode(format, extension, picture, params, file);
                return;
            }
            const QByteArray encoded = EncodeInMemory(format, extension, picture, params);
            WriteAll(file, params.metadata
                               ? WritePictureMetadata(encoded, *params.metadata, picture, params.orientation != 1)
                               : encoded);
        });
    } catch (const EPictureError &error) {
        throw EPictureError("cannot save " + Quoted(fileName) + ": " + error.what());
    } catch (const std::bad_alloc &) {
        throw EPictureError("cannot save " + Quoted(fileName) + ": not enough memory");
    }
}
