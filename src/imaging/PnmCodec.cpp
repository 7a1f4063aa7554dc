#include "PnmCodec.h"

#include "BandPipeline.h"
#include "PictureError.h"
#include "PictureLimits.h"

#include <QFileDevice>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

// Rows move between file and picture in blocks of about this size: large enough that each
// read or write is one cheap call, small enough to stay in the cache.
constexpr qsizetype blockBytes = qsizetype(1) << 20;

int RowsPerBlock(qsizetype rowBytes)
{
    return static_cast<int>(std::max<qsizetype>(1, blockBytes / rowBytes));
}

qsizetype FileRowBytes(const TPnmHeader &header)
{
    return qsizetype(header.width) * header.channels * (header.maxValue > 255 ? 2 : 1);
}

void Write(QIODevice &out, const char *bytes, qint64 size)
{
    if (out.write(bytes, size) != size)
        throw EPictureError(out.errorString().toStdString());
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char NextChar(QIODevice &in)
{
    char c = 0;
    if (!in.getChar(&c))
        throw EPictureError("the portable anymap header is truncated");
    return c;
}

// A decimal header field after any white space and "#" comments, and the character ending it.
int ReadHeaderNumber(QIODevice &in, const char *what, int maximum)
{
    char c = NextChar(in);
    while (IsSpace(c) || c == '#') {
        if (c == '#')
            while (c != '\n' && c != '\r')
                c = NextChar(in);
        c = NextChar(in);
    }
    if (c < '0' || c > '9')
        throw EPictureError(std::string("the portable anymap header has no ") + what);
    std::int64_t value = 0;
    for (; c >= '0' && c <= '9'; c = NextChar(in)) {
        value = value * 10 + (c - '0');
        if (value > maximum)
            throw EPictureError(std::string("the portable anymap's ") + what + " is too large");
    }
    if (!IsSpace(c))
        throw EPictureError(std::string("the portable anymap's ") + what + " is not a number");
    return static_cast<int>(value);
}

// For a file whose largest sample value is not 255: every value a sample of its width can hold,
// scaled to 0..255; values above the largest count as the largest.
std::vector<std::uint8_t> SampleScale(int maxValue)
{
    std::vector<std::uint8_t> scale(maxValue > 255 ? 65536 : 256, 255);
    for (std::size_t value = 0; value < std::size_t(maxValue); ++value)
        scale[value] = static_cast<std::uint8_t>((value * 255 + std::size_t(maxValue) / 2) / std::size_t(maxValue));
    return scale;
}

// Four pixels at a time are moved by one byte shuffle: 16 bytes read, of which 12 are used.
// The shuffles take a pixel's bytes as they lie in memory: blue, green, red, alpha.
static_assert(std::endian::native == std::endian::little);
typedef std::uint8_t TBytes16 __attribute__((vector_size(16)));

TBytes16 Load16(const std::uint8_t *from)
{
    TBytes16 bytes;
    std::memcpy(&bytes, from, sizeof bytes);
    return bytes;
}

__attribute__((target_clones("avx2", "default")))
void UnpackRgb(const std::uint8_t *from, QRgb *to, int width)
{
    const TBytes16 opaque = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        // Index 16 takes a byte of the second operand: the opaque alpha.
        const TBytes16 pixels = __builtin_shufflevector(Load16(from + 3 * x), opaque,
                                                        2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16);
        std::memcpy(to + x, &pixels, sizeof pixels);
    }
    for (; x < width; ++x)
        to[x] = 0xFF000000u | QRgb(from[3 * x]) << 16 | QRgb(from[3 * x + 1]) << 8 | from[3 * x + 2];
}

void UnpackGrey(const std::uint8_t *from, QRgb *to, int width)
{
    for (int x = 0; x < width; ++x)
        to[x] = 0xFF000000u | QRgb(from[x]) * 0x010101u;
}

void UnpackScaled(const std::uint8_t *from, QRgb *to, const TPnmHeader &header, const std::vector<std::uint8_t> &scale)
{
    const bool wide = header.maxValue > 255;
    const auto sample = [&] {
        const unsigned value = wide ? unsigned(from[0]) << 8 | from[1] : from[0];
        from += wide ? 2 : 1;
        return QRgb(scale[value]);
    };
    for (int x = 0; x < header.width; ++x) {
        const QRgb red = sample();
        if (header.channels == 1) {
            to[x] = 0xFF000000u | red * 0x010101u;
            continue;
        }
        const QRgb green = sample();
        to[x] = 0xFF000000u | red << 16 | green << 8 | sample();
    }
}

__attribute__((target_clones("avx2", "default")))
void PackRgb(const QRgb *from, std::uint8_t *to, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const TBytes16 pixels = Load16(reinterpret_cast<const std::uint8_t *>(from + x));
        const TBytes16 rgb = __builtin_shufflevector(pixels, pixels, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
        std::memcpy(to + 3 * x, &rgb, 12);
    }
    for (; x < width; ++x) {
        to[3 * x] = std::uint8_t(from[x] >> 16);
        to[3 * x + 1] = std::uint8_t(from[x] >> 8);
        to[3 * x + 2] = std::uint8_t(from[x]);
    }
}

void PackGrey(const QRgb *from, std::uint8_t *to, int width)
{
    for (int x = 0; x < width; ++x)
        to[x] = std::uint8_t(qGray(from[x]));
}

// Turns the file's rows of samples into the picture's pixels, a block of rows at a time.
class TRowUnpacker {
public:
    explicit TRowUnpacker(const TPnmHeader &header)
        : header_(header), rowBytes_(FileRowBytes(header)),
          scale_(header.maxValue == 255 ? std::vector<std::uint8_t>() : SampleScale(header.maxValue))
    {
    }

    qsizetype RowBytes() const { return rowBytes_; }

    // Fills the rows [first, end) of the picture whose pixels start at bits; read(block, row,
    // rows) puts the samples of that many rows from row on into block, or throws.
    template <typename Read>
    void Unpack(uchar *bits, qsizetype bytesPerLine, int first, int end, Read read) const
    {
        const int rowsPerBlock = RowsPerBlock(rowBytes_);
        std::vector<std::uint8_t> block(static_cast<std::size_t>(rowBytes_ * rowsPerBlock));
        for (int y = first; y < end; y += rowsPerBlock) {
            const int rows = std::min(rowsPerBlock, end - y);
            read(block.data(), y, rows);
            for (int row = 0; row < rows; ++row)
                UnpackRow(block.data() + row * rowBytes_, reinterpret_cast<QRgb *>(bits + (y + row) * bytesPerLine));
        }
    }

private:
    void UnpackRow(const std::uint8_t *from, QRgb *to) const
    {
        if (!scale_.empty())
            UnpackScaled(from, to, header_, scale_);
        else if (header_.channels == 3)
            UnpackRgb(from, to, header_.width);
        else
            UnpackGrey(from, to, header_.width);
    }

    TPnmHeader header_;
    qsizetype rowBytes_;
    std::vector<std::uint8_t> scale_;
};

// Turns the picture's pixels into the file's samples, a block of rows at a time.
class TRowPacker {
public:
    TRowPacker(const QImage &source, bool grey)
        : source_(source), grey_(grey), rowBytes_(qsizetype(source.width()) * (grey ? 1 : 3)),
          rowsPerBlock_(RowsPerBlock(rowBytes_))
    {
    }

    int BlockCount() const { return (source_.height() + rowsPerBlock_ - 1) / rowsPerBlock_; }
    qsizetype BlockBytes() const { return rowBytes_ * rowsPerBlock_; }
    qsizetype BytesOf(int index) const { return rowBytes_ * Rows(index); }

    void Pack(int index, std::vector<std::uint8_t> &block) const
    {
        const int first = index * rowsPerBlock_;
        for (int row = 0; row < Rows(index); ++row) {
            const auto *from = reinterpret_cast<const QRgb *>(source_.constScanLine(first + row));
            std::uint8_t *to = block.data() + row * rowBytes_;
            if (grey_)
                PackGrey(from, to, source_.width());
            else
                PackRgb(from, to, source_.width());
        }
    }

private:
    int Rows(int index) const { return std::min(rowsPerBlock_, source_.height() - index * rowsPerBlock_); }

    const QImage &source_;
    bool grey_;
    qsizetype rowBytes_;
    int rowsPerBlock_;
};

// Reads count bytes at offset, however many calls it takes; a file that ends first is truncated.
void ReadAt(int handle, std::uint8_t *to, qsizetype count, qint64 offset)
{
    while (count > 0) {
        const ssize_t read = pread(handle, to, static_cast<std::size_t>(count), offset);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            throw EPictureError(std::string("the file cannot be read (") + std::strerror(errno) + ")");
        if (read == 0)
            throw EPictureError("the portable anymap is truncated");
        to += read;
        count -= read;
        offset += read;
    }
}

// Copying the samples out of the file and spreading them into pixels is bound by memory
// speed, so two threads, each with its half of the rows, take about half as long.
void ReadInTwoParts(int handle, qint64 firstSample, const TRowUnpacker &unpacker, QImage &picture)
{
    uchar *bits = picture.bits(); // once: QImage's own accessors are not for two threads at a time
    const auto readPart = [&](int first, int end) {
        unpacker.Unpack(bits, picture.bytesPerLine(), first, end, [&](std::uint8_t *block, int row, int rows) {
            ReadAt(handle, block, unpacker.RowBytes() * rows, firstSample + unpacker.RowBytes() * row);
        });
    };
    const int split = picture.height() / 2;
    std::exception_ptr lowerFailure;
    std::thread lower([&] {
        try {
            readPart(split, picture.height());
        } catch (...) {
            lowerFailure = std::current_exception();
        }
    });
    try {
        readPart(0, split);
    } catch (...) {
        lower.join();
        throw;
    }
    lower.join();
    if (lowerFailure)
        std::rethrow_exception(lowerFailure);
}

} // namespace

std::optional<TPnmHeader> ReadBinaryPnmHeader(QIODevice &in)
{
    std::array<char, 2> magic{};
    if (in.peek(magic.data(), 2) != 2 || magic[0] != 'P')
        throw EPictureError("the file is not a portable anymap");
    if (magic[1] != '5' && magic[1] != '6')
        return std::nullopt;
    in.skip(2);
    TPnmHeader header;
    header.channels = magic[1] == '5' ? 1 : 3;
    // No side of a picture that can be held is longer than a quarter of its largest size in bytes.
    constexpr int maxSide = static_cast<int>(maxPictureBytes / 4);
    header.width = ReadHeaderNumber(in, "width", maxSide);
    header.height = ReadHeaderNumber(in, "height", maxSide);
    header.maxValue = ReadHeaderNumber(in, "largest sample value", 65535);
    if (header.maxValue == 0)
        throw EPictureError("the portable anymap's largest sample value is 0");
    CheckPictureSize(header.width, header.height);
    return header;
}

int PnmBitCount(const TPnmHeader &header)
{
    return header.channels * (header.maxValue > 255 ? 16 : 8);
}

QImage ReadPnmPixels(QIODevice &in, const TPnmHeader &header)
{
    const qsizetype rowBytes = FileRowBytes(header);
    if (!in.isSequential() && in.size() - in.pos() < rowBytes * header.height)
        throw EPictureError("the portable anymap is truncated");
    QImage picture = AllocatePicture(header.width, header.height, QImage::Format_RGB32);
    const TRowUnpacker unpacker(header);
    auto *file = qobject_cast<QFileDevice *>(&in);
    if (file && file->handle() >= 0 && WorthUsingTwoCores(header.width, header.height))
        ReadInTwoParts(file->handle(), in.pos(), unpacker, picture);
    else
        unpacker.Unpack(picture.bits(), picture.bytesPerLine(), 0, header.height, [&](std::uint8_t *block, int, int rows) {
            if (in.read(reinterpret_cast<char *>(block), rowBytes * rows) != rowBytes * rows)
                throw EPictureError("the portable anymap is truncated");
        });
    return picture;
}

void WritePnm(const QImage &picture, bool grey, QIODevice &out)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(source.width()) + " " +
                               std::to_string(source.height()) + "\n255\n";
    Write(out, header.data(), static_cast<qint64>(header.size()));
    const TRowPacker packer(source, grey);
    const auto write = [&](int index, const std::vector<std::uint8_t> &block) {
        Write(out, reinterpret_cast<const char *>(block.data()), packer.BytesOf(index));
    };
    if (!WorthUsingTwoCores(source.width(), source.height())) {
        std::vector<std::uint8_t> block(static_cast<std::size_t>(packer.BlockBytes()));
        for (int index = 0; index < packer.BlockCount(); ++index) {
            packer.Pack(index, block);
            write(index, block);
        }
        return;
    }
    // Packing the next block on another core while this one is written.
    std::array<std::vector<std::uint8_t>, 2> blocks;
    for (std::vector<std::uint8_t> &block : blocks)
        block.resize(static_cast<std::size_t>(packer.BlockBytes()));
    TBandPipeline packing(packer.BlockCount(), int(blocks.size()),
                          [&](int index) { packer.Pack(index, blocks[std::size_t(index) % blocks.size()]); });
    for (int index = 0; index < packer.BlockCount() && packing.WaitFor(index); ++index) {
        write(index, blocks[std::size_t(index) % blocks.size()]);
        packing.Consumed(index);
    }
    packing.Finish();
}
