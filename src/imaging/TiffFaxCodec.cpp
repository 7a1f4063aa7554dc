/*
 * Writes a bilevel picture as a one-page, fax-compressed TIFF file held entirely in memory.
 * libtiff is opened with client callbacks that read, write and seek a TMemoryTiff byte buffer. The
 * same struct receives the first error or warning through KeepError, and that text goes into the
 * EPictureError messages. EncodeFaxTiff converts the picture to ARGB32, sets the tags, packs each
 * row into bits, writes the rows top to bottom and then the directory, and returns the bytes once
 * the handle has been closed. IsBilevel tells whether such a conversion keeps every pixel.
 */
#include "TiffFaxCodec.h"

#include "PictureError.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr QRgb opaqueBlack = 0xFF000000u;
constexpr QRgb opaqueWhite = 0xFFFFFFFFu;

// The file libtiff writes, held in memory, and the first error it reported.
struct TMemoryTiff {
    QByteArray bytes;
    // Offset of the next read or write; a seek can move it past the end of bytes, and the next
    // write then grows the buffer to reach it.
    qint64 position = 0;
    std::string error;
};

TMemoryTiff &Memory(thandle_t handle)
{
    return *static_cast<TMemoryTiff *>(handle);
}

tmsize_t ReadMemory(thandle_t handle, void *buffer, tmsize_t size)
{
    TMemoryTiff &file = Memory(handle);
    // A read is cut to what lies after position, and is zero at or past the end: with 100 bytes,
    // position 90 and size 20, it copies 10 bytes.
    const qint64 count = std::clamp<qint64>(file.bytes.size() - file.position, 0, size);
    std::memcpy(buffer, file.bytes.constData() + file.position, static_cast<std::size_t>(count));
    file.position += count;
    return count;
}

tmsize_t WriteMemory(thandle_t handle, void *buffer, tmsize_t size)
{
    TMemoryTiff &file = Memory(handle);
    // Grows the buffer when the write reaches past its end, so libtiff can rewrite earlier bytes
    // and also append.
    if (file.position + size > file.bytes.size())
        file.bytes.resize(file.position + size);
    std::memcpy(file.bytes.data() + file.position, buffer, static_cast<std::size_t>(size));
    file.position += size;
    return size;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence)
{
    TMemoryTiff &file = Memory(handle);
    // Any whence other than SEEK_CUR or SEEK_END counts as an absolute offset.
    const qint64 base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.bytes.size() : 0;
    file.position = base + static_cast<qint64>(offset);
    return static_cast<toff_t>(file.position);
}

int CloseMemory(thandle_t)
{
    // Nothing to release: the buffer belongs to the caller's TMemoryTiff and must outlive the TIFF
    // handle.
    return 0;
}

toff_t MemorySize(thandle_t handle)
{
    return static_cast<toff_t>(Memory(handle).bytes.size());
}

int KeepError(TIFF *, void *handle, const char *module, const char *format, va_list arguments)
{
    TMemoryTiff &file = Memory(handle);
    // Only the first message is kept, so later errors and warnings cannot overwrite the one that
    // started the failure.
    if (file.error.empty()) {
        char message[512];
        // Messages longer than the buffer are cut to 511 characters.
        std::vsnprintf(message, sizeof message, format, arguments);
        file.error = std::string(module ? module : "libtiff") + ": " + message;
    }
    return 1; // handled: nothing goes to standard error
}

using TTiffHandle = std::unique_ptr<TIFF, decltype(&TIFFClose)>;

TTiffHandle OpenForWriting(TMemoryTiff &file)
{
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(TIFFOpenOptionsAlloc(),
                                                                           &TIFFOpenOptionsFree);
    // Warnings go to the same handler, so a warning that comes before any error becomes the text
    // of a later exception.
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), KeepError, &file);
    TIFF *tiff = TIFFClientOpenExt("picture", "w", &file, ReadMemory, WriteMemory, SeekMemory, CloseMemory,
                                   MemorySize, nullptr, nullptr, options.get());
    // file.error may still be empty here if libtiff reported nothing.
    if (!tiff)
        throw EPictureError("the TIFF writer could not start (" + file.error + ")");
    return TTiffHandle(tiff, &TIFFClose);
}

// One row in one bit per pixel, most significant bit first, 1 for black.
void PackBlackBits(const QRgb *pixels, int width, std::vector<unsigned char> &bits)
{
    // The buffer is reused for every row and this function only sets bits, so the bits of the
    // previous row must be cleared first.
    std::fill(bits.begin(), bits.end(), 0);
    for (int x = 0; x < width; ++x)
        if (pixels[x] == opaqueBlack)
            bits[static_cast<std::size_t>(x / 8)] |= static_cast<unsigned char>(0x80u >> (x % 8));
}

uint16_t CompressionTag(TFaxCompression compression)
{
    switch (compression) {
    case TFaxCompression::Rle: return COMPRESSION_CCITTRLE;
    case TFaxCompression::Group3: return COMPRESSION_CCITTFAX3;
    case TFaxCompression::Group4: return COMPRESSION_CCITTFAX4;
    }
    // Reached only for a value outside the enumerators.
    return COMPRESSION_CCITTFAX4;
}

} // namespace

bool IsBilevel(const QImage &picture)
{
    // Conversion lets every pixel compare as one ARGB value; formats without alpha come out with
    // alpha 255.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        // Half-transparent black or any grey fails here, although PackBlackBits would store it as
        // white.
        if (!std::all_of(row, row + pixels.width(), [](QRgb pixel) { return pixel == opaqueBlack || pixel == opaqueWhite; }))
            return false;
    }
    return true;
}

QByteArray EncodeFaxTiff(const QImage &picture, TFaxCompression compression)
{
    TMemoryTiff file;
    {
        TTiffHandle tiff = OpenForWriting(file);
        const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
        TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(pixels.width()));
        TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(pixels.height()));
        TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, CompressionTag(compression));
        // MINISWHITE makes 0 white and 1 black, which matches the bits PackBlackBits sets.
        TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff.get(), TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
        TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Passing 0 lets libtiff choose the rows per strip.
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff.get(), 0));
        // One bit per pixel, rounded up to whole bytes: a width of 10 needs 2 bytes.
        std::vector<unsigned char> bits(static_cast<std::size_t>((pixels.width() + 7) / 8));
        for (int y = 0; y < pixels.height(); ++y) {
            PackBlackBits(reinterpret_cast<const QRgb *>(pixels.constScanLine(y)), pixels.width(), bits);
            // Rows must be written in increasing order; a negative result means libtiff failed,
            // and KeepError will usually have caught the reason.
            if (TIFFWriteScanline(tiff.get(), bits.data(), static_cast<uint32_t>(y), 0) < 0)
                throw EPictureError("the TIFF fax encoder failed (" + file.error + ")");
        }
        // Writes the directory; without it the file would have no tags.
        if (!TIFFWriteDirectory(tiff.get()))
            throw EPictureError("the TIFF fax encoder failed (" + file.error + ")");
    }
    return file.bytes;
}
