/*
 * Reads a JPEG file's markers for its size, depth, progressiveness and an estimated quality,
 * decodes it through TurboJPEG with optional DCT downscaling, and encodes 4:2:0 JPEG. DecodeJpeg
 * first reads the header through TurboJPEG, then parses the markers itself with ReadJpegInfo and
 * CountScans before choosing a scale. A sequential, non-CMYK decode at one eighth goes first to
 * DecodeJpegEighth, and a null result from it falls back to TurboJPEG. Large full-size sequential
 * pictures are decoded in two parts, and CMYK output is converted to RGB32 in place afterwards.
 * EncodeJpeg hands large pictures to the two-core encoder and otherwise compresses into one buffer
 * sized for the worst case.
 */
#include "JpegCodec.h"

#include "BandPipeline.h"
#include "JpegEighth.h"
#include "JpegOnTwoCores.h"
#include "JpegSegments.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using THandle = std::unique_ptr<void, decltype(&tjDestroy)>;

// The handle owns the TurboJPEG instance, so tjDestroy runs on every exit, including throws. With
// no handle, the only message available is the library's global error string.
THandle MakeHandle(tjhandle handle)
{
    if (!handle)
        throw EPictureError("the JPEG codec could not start: " + std::string(tjGetErrorStr2(nullptr)));
    return THandle(handle, &tjDestroy);
}

const unsigned char *Bytes(QByteArrayView data)
{
    return reinterpret_cast<const unsigned char *>(data.data());
}

// A progressive file with very many scans takes minutes to decode; real files have about ten.
constexpr int maxScans = 500;

// The luminance table of the JPEG standard (Annex K), from which encoders scale by quality.
constexpr std::array<int, 64> standardLuminance = {
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

// Inverts the usual quality scaling (50 is the standard table, lower qualities multiply it).
int EstimateQuality(const std::array<int, 64> &table)
{
    // The sums are 64-bit and independent of entry order, so a table in zigzag order compares
    // correctly with the standard one. For a table equal to the standard one, scale is 100 and
    // quality is (200 - 100) / 2 = 50. For one of half its values, scale is 50 and quality is 75.
    // For one of double its values, scale is 200 and quality is 5000 / 200 = 25.
    long long sum = 0;
    long long standardSum = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        sum += table[i];
        standardSum += standardLuminance[i];
    }
    const double scale = 100.0 * static_cast<double>(sum) / static_cast<double>(standardSum);
    const double quality = scale <= 100.0 ? (200.0 - scale) / 2.0 : 5000.0 / scale;
    return std::clamp(static_cast<int>(quality + 0.5), 1, 100);
}

bool IsFrameMarker(int marker)
{
    // Start-of-frame markers lie in 0xC0..0xCF, except 0xC4, 0xC8 and 0xCC, which share the range
    // but are not frames.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsProgressiveFrame(int marker)
{
    // These are the frame types whose scans code the coefficients progressively.
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// Reads the luminance table (destination 0) from a DQT segment's payload, if it holds one.
bool ReadLuminanceTable(QByteArrayView segment, std::array<int, 64> &table)
{
    // Each table starts with one byte: the high nibble is the precision (nonzero means 16-bit
    // entries) and the low nibble is the destination. A table therefore spans 1 + 64 or 1 + 128
    // bytes. A table cut short ends the search with false.
    qsizetype at = 0;
    while (at < segment.size()) {
        const int precision = static_cast<unsigned char>(segment[at]) >> 4;
        const int destination = segment[at] & 0x0F;
        const qsizetype entrySize = precision ? 2 : 1;
        if (at + 1 + 64 * entrySize > segment.size())
            return false;
        if (destination == 0) {
            for (int i = 0; i < 64; ++i) {
                const auto *entry = Bytes(segment) + at + 1 + i * entrySize;
                table[static_cast<std::size_t>(i)] = precision ? (entry[0] << 8 | entry[1]) : entry[0];
            }
            return true;
        }
        at += 1 + 64 * entrySize;
    }
    return false;
}

int CountScans(QByteArrayView data)
{
    // Counts each 0xFF 0xDA byte pair found by scanning the raw bytes, without parsing segments.
    // It steps one byte at a time, so in a run of 0xFF bytes each one is checked against its
    // follower.
    int scans = 0;
    const auto *at = Bytes(data);
    const auto *end = at + data.size();
    while (at < end) {
        at = static_cast<const unsigned char *>(std::memchr(at, 0xFF, static_cast<std::size_t>(end - at)));
        if (!at || at + 1 >= end)
            break;
        if (at[1] == 0xDA)
            ++scans;
        at += 1;
    }
    return scans;
}

int ScaledSize(int size, const tjscalingfactor &factor)
{
    return TJSCALED(size, factor);
}

// The largest reduction the decoder offers that keeps the picture at least minimumSize.
tjscalingfactor ChooseScale(int width, int height, QSize minimumSize)
{
    // Without a valid minimum, the picture is not reduced.
    tjscalingfactor best{1, 1};
    if (!minimumSize.isValid())
        return best;
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor &factor = factors[i];
        // Skips factors that are not smaller than the best so far, comparing the fractions by
        // cross-multiplying. For example, for a width of 4000 and a minimum of 600, 1/8 gives 500
        // and is refused, while 1/4 gives 1000 and is kept.
        if (factor.num * best.denom >= best.num * factor.denom)
            continue;
        if (ScaledSize(width, factor) >= minimumSize.width() && ScaledSize(height, factor) >= minimumSize.height())
            best = factor;
    }
    return best;
}

// libjpeg reports a truncated file as a warning and fills the rest with grey; the picture is then
// not what the file should hold.
bool IsTruncationWarning(tjhandle handle)
{
    return std::strstr(tjGetErrorStr2(handle), "Premature end") != nullptr;
}

void CheckDecoded(tjhandle handle, int result)
{
    // A nonzero result that is only a warning throws just for truncation; other warnings keep the
    // decoded picture.
    if (result == 0)
        return;
    const std::string message = tjGetErrorStr2(handle);
    if (tjGetErrorCode(handle) == TJERR_FATAL)
        throw EPictureError("the JPEG data is corrupt (" + message + ")");
    if (IsTruncationWarning(handle))
        throw EPictureError("the JPEG file is truncated");
}

// Adobe CMYK files store inverted ink values; each channel scales the others' complement.
void ConvertInvertedCmykToRgb32(QImage &picture)
{
    // Converts in place: each pixel's four CMYK bytes are read before that same pixel is
    // overwritten. Stored values 255 and 255 give 255, white. A stored C of 128 with a stored K of
    // 255 gives a red of 128.
    for (int y = 0; y < picture.height(); ++y) {
        auto *pixel = reinterpret_cast<std::uint32_t *>(picture.scanLine(y));
        const auto *cmyk = reinterpret_cast<const unsigned char *>(pixel);
        for (int x = 0; x < picture.width(); ++x, cmyk += 4) {
            const unsigned k = cmyk[3];
            const unsigned r = cmyk[0] * k / 255;
            const unsigned g = cmyk[1] * k / 255;
            const unsigned b = cmyk[2] * k / 255;
            pixel[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

} // namespace

TJpegInfo ReadJpegInfo(QByteArrayView data)
{
    // Scanning stops at the first scan, so only tables before it count. The last frame header and
    // the last DQT segment holding a luminance table win. For eight-bit precision with three
    // components, bitCount is 24.
    if (data.size() < 4 || Bytes(data)[0] != 0xFF || Bytes(data)[1] != 0xD8)
        throw EPictureError("the file is not a JPEG file");
    TJpegInfo info;
    bool frameFound = false;
    ForEachJpegSegment(data, [&](int marker, QByteArrayView payload) {
        if (marker == 0xDA)
            return false;
        if (IsFrameMarker(marker) && payload.size() >= 6) {
            const auto *frame = Bytes(payload);
            info.height = frame[1] << 8 | frame[2];
            info.width = frame[3] << 8 | frame[4];
            info.bitCount = frame[0] * frame[5];
            info.progressive = IsProgressiveFrame(marker);
            frameFound = true;
        } else if (marker == 0xDB) {
            std::array<int, 64> table{};
            if (ReadLuminanceTable(payload, table))
                info.quality = EstimateQuality(table);
        }
        return true;
    });
    if (!frameFound)
        throw EPictureError("the JPEG file has no frame header (truncated or corrupt)");
    return info;
}

QImage DecodeJpeg(QByteArrayView data, QSize minimumSize)
{
    THandle handle = MakeHandle(tjInitDecompress());
    const auto *bytes = Bytes(data);
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    // Fails before any allocation when TurboJPEG cannot read the header.
    if (tjDecompressHeader3(handle.get(), bytes, size, &width, &height, &subsampling, &colorspace) != 0)
        throw EPictureError("the JPEG data is corrupt (" + std::string(tjGetErrorStr2(handle.get())) + ")");
    CheckPictureSize(width, height);
    // Parses the markers again for the frame type, which TurboJPEG's header call does not give.
    // This throws when no frame header exists.
    const bool progressive = ReadJpegInfo(data).progressive;
    if (progressive && CountScans(data) > maxScans)
        throw EPictureError("the JPEG file has more than " + std::to_string(maxScans) + " scans");
    const tjscalingfactor scale = ChooseScale(width, height, minimumSize);
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    // The eighth decoder returns a null picture when the file is outside what it handles, and
    // decoding then continues through TurboJPEG.
    if (!cmyk && !progressive && scale.num == 1 && scale.denom == 8) {
        QImage eighth = DecodeJpegEighth(data, WorthUsingTwoCores(width, height) ? 0.5 : 0.0);
        if (!eighth.isNull())
            return eighth;
    }
    // At a scale of 1/1 the size is the full size, which is the only case the two-part decode
    // accepts.
    QImage picture = AllocatePicture(ScaledSize(width, scale), ScaledSize(height, scale), QImage::Format_RGB32);
    // A progressive file is read whole before any row is decoded, so only a sequential one gains.
    if (!cmyk && !progressive && picture.size() == QSize(width, height) && WorthUsingTwoCores(width, height)) {
        DecodeJpegInTwoParts(data, picture, BalancedSplitRow(height));
        return picture;
    }
    // The pitch is bytesPerLine, since Qt rows may be padded. CMYK needs four bytes per pixel, as
    // RGB32 does, so it decodes into the same buffer before conversion.
    const int result = tjDecompress2(handle.get(), bytes, size, picture.bits(), picture.width(),
                                     static_cast<int>(picture.bytesPerLine()), picture.height(),
                                     cmyk ? TJPF_CMYK : TJPF_BGRX, 0);
    CheckDecoded(handle.get(), result);
    if (cmyk)
        ConvertInvertedCmykToRgb32(picture);
    return picture;
}

QByteArray EncodeJpeg(const QImage &picture, int quality, bool progressive)
{
    // ARGB32 is kept as it is; TJPF_BGRX ignores its alpha byte.
    const QImage source = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    if (WorthUsingTwoCores(source.width(), source.height()))
        return EncodeJpegOnTwoCores(source, quality, progressive);
    THandle handle = MakeHandle(tjInitCompress());
    // tjBufSize gives the worst-case size for 4:2:0, or -1 when the dimensions cannot be handled.
    const unsigned long capacity = tjBufSize(source.width(), source.height(), TJSAMP_420);
    if (capacity == static_cast<unsigned long>(-1))
        throw EPictureError("the picture is too large for a JPEG file");
    // With TJFLAG_NOREALLOC, TurboJPEG writes into this buffer instead of allocating one.
    // encodedSize goes in as the capacity and comes back as the bytes written.
    QByteArray encoded(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    auto *output = reinterpret_cast<unsigned char *>(encoded.data());
    unsigned long encodedSize = capacity;
    // TurboJPEG would otherwise use its fast, less exact forward DCT.
    const int flags = TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT | (progressive ? TJFLAG_PROGRESSIVE : 0);
    if (tjCompress2(handle.get(), source.constBits(), source.width(), static_cast<int>(source.bytesPerLine()),
                    source.height(), TJPF_BGRX, &output, &encodedSize, TJSAMP_420,
                    std::clamp(quality, 1, 100), flags) != 0)
        throw EPictureError("the JPEG encoder failed (" + std::string(tjGetErrorStr2(handle.get())) + ")");
    // Shrinks the buffer to the bytes actually written.
    encoded.truncate(static_cast<qsizetype>(encodedSize));
    return encoded;
}
