// Truevision Targa.

#include "codecs/CodecSupport.h"
#include "codecs/Codecs.h"
#include "codecs/RunLength.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cstring>
#include <vector>

using namespace CodecSupport;

namespace {

constexpr const char *Format = "TGA";

enum TTgaKind { ColourMapped = 1, TrueColour = 2, Grey = 3 };
// Image types 9 to 11 are the run-length forms of 1 to 3. Kind() clears this bit and RunLength()
// tests it.
constexpr int RunLengthCoded = 8; // added to the kind in the image type
constexpr quint8 RunPacket = 0x80;
// Bits of the descriptor byte: rows stored top row first, and pixels stored right to left. Its low
// four bits count the alpha bits.
constexpr int TopDownFlag = 0x20;
constexpr int RightToLeftFlag = 0x10;
constexpr int AlphaBitsMask = 0x0F;

// The 18-byte file header in file order, without the four origin bytes, which are skipped.
struct TTgaHeader {
    int idLength = 0;
    int colourMapType = 0;
    int imageType = 0;
    int mapFirst = 0;
    int mapLength = 0;
    int mapEntryBits = 0;
    int width = 0;
    int height = 0;
    int pixelBits = 0;
    int descriptor = 0;

    int Kind() const { return imageType & ~RunLengthCoded; }
    bool RunLength() const { return (imageType & RunLengthCoded) != 0; }
    int BytesPerPixel() const { return (pixelBits + 7) / 8; }
    qint64 MapSize() const
    {
        // A 15-bit entry rounds up to 2 bytes, so 256 entries of 24 bits take 768 bytes. A map is
        // counted even for kinds that do not use it, so the reader can step over it.
        return colourMapType == 0 ? 0 : qint64(mapLength) * ((mapEntryBits + 7) / 8);
    }
    // The bits of one colour: the palette's entries for colour-mapped pictures.
    int ColourBits() const { return Kind() == ColourMapped ? mapEntryBits : pixelBits; }
    bool HasAlpha() const
    {
        // Only 16- and 32-bit colours carry alpha. Alpha bits declared for 15- or 24-bit colours
        // are ignored.
        return (descriptor & AlphaBitsMask) != 0 && (ColourBits() == 16 || ColourBits() == 32);
    }
};

bool IsOneOf(int value, std::initializer_list<int> allowed)
{
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

void CheckLayout(const TByteReader &reader, const TTgaHeader &header)
{
    // Kind() has already cleared the run-length bit, so types 9 to 11 pass here as 1 to 3.
    if (!IsOneOf(header.Kind(), {ColourMapped, TrueColour, Grey}))
        reader.Fail("unsupported image type " + std::to_string(header.imageType));
    if (header.colourMapType > 1)
        reader.Fail("unsupported colour map type " + std::to_string(header.colourMapType));
    bool supported = false;
    switch (header.Kind()) {
    case ColourMapped:
        // A colour-mapped picture needs a map with at least one entry, whatever its depth.
        if (header.colourMapType != 1 || header.mapLength == 0)
            reader.Fail("the colour map is missing");
        supported = IsOneOf(header.pixelBits, {8, 16})
                 && IsOneOf(header.mapEntryBits, {15, 16, 24, 32});
        break;
    case TrueColour:
        supported = IsOneOf(header.pixelBits, {15, 16, 24, 32});
        break;
    case Grey:
        supported = IsOneOf(header.pixelBits, {8, 16});
        break;
    }
    if (!supported)
        reader.Fail("unsupported pixel depth " + std::to_string(header.pixelBits));
}

// Each failed check ends the parse through the reader, so a returned header always has a supported
// layout and a size accepted by CheckPictureSize.
TTgaHeader ParseHeader(TByteReader &reader)
{
    TTgaHeader header;
    header.idLength = reader.U8();
    header.colourMapType = reader.U8();
    header.imageType = reader.U8();
    header.mapFirst = reader.U16LE();
    header.mapLength = reader.U16LE();
    header.mapEntryBits = reader.U8();
    reader.Skip(4); // origin
    header.width = reader.U16LE();
    header.height = reader.U16LE();
    header.pixelBits = reader.U8();
    header.descriptor = reader.U8();
    CheckLayout(reader, header);
    CheckPictureSize(Format, header.width, header.height);
    return header;
}

int Expand5Bits(int value)
{
    // Widens 0 to 31 into 0 to 255 by copying the top bits into the low ones: 31 gives 248 | 7 =
    // 255, and 16 gives 128 | 4 = 132.
    return (value << 3) | (value >> 2);
}

// One colour of `bits` bits stored little-endian: 5-5-5 (with an alpha bit at 16), or blue,
// green, red (and alpha at 32).
QRgb ColourAt(const uchar *bytes, int bits, bool alpha)
{
    if (bits <= 16) {
        // Bits 10 to 14 hold red, 5 to 9 green and 0 to 4 blue. With alpha, a clear bit 15 makes
        // the pixel fully transparent.
        const int value = bytes[0] | (bytes[1] << 8);
        return qRgba(Expand5Bits((value >> 10) & 31), Expand5Bits((value >> 5) & 31),
                     Expand5Bits(value & 31), alpha && !(value & 0x8000) ? 0 : 255);
    }
    // Bytes 0 to 2 hold blue, green and red. Alpha is read only from a fourth byte of a 32-bit
    // colour.
    return qRgba(bytes[2], bytes[1], bytes[0], bits == 32 && alpha ? bytes[3] : 255);
}

QList<QRgb> ReadColourMap(TByteReader &reader, const TTgaHeader &header)
{
    // The map is read for every kind so that the reader lands on the pixel data, but it is decoded
    // only for colour-mapped pictures.
    const QByteArrayView map = reader.Bytes(header.MapSize());
    QList<QRgb> palette;
    if (header.Kind() != ColourMapped)
        return palette;
    const int entryBytes = (header.mapEntryBits + 7) / 8;
    // Entry i starts at i * entryBytes, and the map holds exactly mapLength entries, so every read
    // stays inside it.
    for (int i = 0; i < header.mapLength; ++i)
        palette.append(ColourAt(reinterpret_cast<const uchar *>(map.data()) + i * entryBytes,
                                header.mapEntryBits, header.HasAlpha()));
    return palette;
}

// Reads run-length packets: a header byte with the top bit set repeats the one pixel after
// it, else the pixels after it stand as they are; its low seven bits count pixels less one.
// A packet may go on into the next row.
class TTgaRuns {
public:
    // Packet state lives in the members and not in Fill, so a packet begun in one row goes on in
    // the next call.
    TTgaRuns(TByteReader &reader, int bytesPerPixel)
        : reader_(reader), bytesPerPixel_(bytesPerPixel)
    {
    }

    void Fill(uchar *out, qint64 pixels)
    {
        qint64 at = 0;
        while (at < pixels) {
            if (left_ == 0) {
                const quint8 packet = reader_.U8();
                // A header of 0x83 repeats one pixel 4 times, and 0x03 brings 4 literal pixels.
                left_ = (packet & ~RunPacket) + 1;
                repeat_ = (packet & RunPacket) != 0;
                if (repeat_)
                    std::memcpy(pixel_.data(), reader_.Bytes(bytesPerPixel_).data(), size_t(bytesPerPixel_));
            }
            // A packet longer than the rest of the row is cut here. Its remainder stays in left_
            // for the next row.
            const qint64 length = std::min<qint64>(left_, pixels - at);
            uchar *target = out + at * bytesPerPixel_;
            if (repeat_) {
                for (qint64 i = 0; i < length; ++i)
                    std::memcpy(target + i * bytesPerPixel_, pixel_.data(), size_t(bytesPerPixel_));
            } else {
                const qint64 bytes = length * bytesPerPixel_;
                std::memcpy(target, reader_.Bytes(bytes).data(), size_t(bytes));
            }
            at += length;
            left_ -= int(length);
        }
    }

    // Checked after the last row: an unfinished packet means the data ran past the picture.
    bool PacketLeft() const { return left_ > 0; }

private:
    TByteReader &reader_;
    int bytesPerPixel_;
    int left_ = 0;
    bool repeat_ = false;
    // Four bytes are enough, since CheckLayout allows at most 32 bits per pixel.
    std::array<uchar, 4> pixel_{};
};

void StoreRow(const TTgaHeader &header, const QList<QRgb> &palette, const uchar *row, QRgb *out)
{
    const int bytesPerPixel = header.BytesPerPixel();
    const bool alpha = header.HasAlpha();
    const bool mirrored = (header.descriptor & RightToLeftFlag) != 0;
    for (int x = 0; x < header.width; ++x) {
        const uchar *pixel = row + qsizetype(x) * bytesPerPixel;
        QRgb colour = 0;
        switch (header.Kind()) {
        case ColourMapped: {
            // An 8- or 16-bit little-endian index, made relative to the first map entry: with
            // mapFirst 16, an index of 20 picks palette entry 4.
            const int index = bytesPerPixel == 1 ? pixel[0] : pixel[0] | (pixel[1] << 8);
            colour = PaletteColour(Format, palette, qint64(index) - header.mapFirst);
            break;
        }
        case TrueColour:
            colour = ColourAt(pixel, header.pixelBits, alpha);
            break;
        // Only Grey reaches here. Its second byte, present at 16 bits, is used as alpha only when
        // HasAlpha holds.
        default:
            colour = qRgba(pixel[0], pixel[0], pixel[0], alpha ? pixel[1] : 255);
            break;
        }
        // Pixels stored right to left land mirrored: with width 10, stored pixel 0 goes to column
        // 9.
        out[mirrored ? header.width - 1 - x : x] = colour;
    }
}

// Writes a run-length true-colour header with no id and no map, at 24 bits per pixel or 32 with
// alpha.
void AppendHeader(QByteArray &out, const QImage &picture, bool alpha)
{
    AppendU8(out, 0); // no image id
    AppendU8(out, 0); // no colour map
    AppendU8(out, TrueColour | RunLengthCoded);
    // Five zero bytes of map specification, then the x and y origin as two zero 16-bit values.
    out.append(5, '\0'); // colour map specification
    AppendU16LE(out, 0);
    AppendU16LE(out, 0);
    AppendU16LE(out, unsigned(picture.width()));
    AppendU16LE(out, unsigned(picture.height()));
    AppendU8(out, alpha ? 32 : 24);
    // The top-down flag stays clear, matching EncodeTga, which writes the last scan line first.
    AppendU8(out, alpha ? 8 : 0); // bottom-up rows, alpha bits
}

// The version 2 footer, without extension area or developer directory: some readers take only
// files that carry it.
void AppendFooter(QByteArray &out)
{
    AppendU32LE(out, 0);
    AppendU32LE(out, 0);
    // The two zero offsets, the 17-character signature and its terminating zero make a 26-byte
    // footer.
    out.append("TRUEVISION-XFILE.", 17);
    out.append('\0');
}

} // namespace

TPictureHeader ReadTgaHeader(QByteArrayView data)
{
    TByteReader reader(data, Format);
    const TTgaHeader header = ParseHeader(reader);
    return {header.width, header.height, header.pixelBits};
}

QImage DecodeTga(QByteArrayView data)
{
    TByteReader reader(data, Format);
    const TTgaHeader header = ParseHeader(reader);
    // The id field comes between the header and the colour map.
    reader.Skip(header.idLength);
    const QList<QRgb> palette = ReadColourMap(reader, header);

    const int bytesPerPixel = header.BytesPerPixel();
    const qint64 pixels = qint64(header.width) * header.height;
    // The least byte count the pixel data can take, handed to Require before the picture is
    // allocated. Each packet covers at most 128 pixels and costs a header plus one pixel, so 1000
    // pixels at 3 bytes need at least 8 packets, which is 32 bytes.
    const qint64 packets = (pixels + MaxPacketLength - 1) / MaxPacketLength;
    reader.Require(header.RunLength() ? packets * (1 + bytesPerPixel) : pixels * bytesPerPixel);
    QImage picture = NewPicture(Format, header.width, header.height, header.HasAlpha());

    const bool topDown = (header.descriptor & TopDownFlag) != 0;
    const qint64 rowBytes = qint64(header.width) * bytesPerPixel;
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    TTgaRuns runs(reader, bytesPerPixel);
    for (int y = 0; y < header.height; ++y) {
        if (header.RunLength())
            runs.Fill(row.data(), header.width);
        else
            std::memcpy(row.data(), reader.Bytes(rowBytes).data(), size_t(rowBytes));
        // Without the top-down flag, the first stored row is the picture's bottom row.
        const int target = topDown ? y : header.height - 1 - y;
        StoreRow(header, palette, row.data(), reinterpret_cast<QRgb *>(picture.scanLine(target)));
    }
    if (runs.PacketLeft())
        reader.Fail("a run goes past the end of the picture");
    return picture;
}

QByteArray EncodeTga(const QImage &picture)
{
    const QImage source = PictureToEncode(Format, picture);
    CheckWritableSize(Format, source, TgaMaxSide);
    const bool alpha = source.hasAlphaChannel();
    const int bytesPerPixel = alpha ? 4 : 3;

    QByteArray out;
    AppendHeader(out, source, alpha);
    std::vector<uchar> row(size_t(source.width()) * bytesPerPixel);
    // Rows go out bottom first, as the descriptor written by AppendHeader declares.
    for (int y = source.height() - 1; y >= 0; --y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            uchar *pixel = row.data() + qsizetype(x) * bytesPerPixel;
            // Each pixel is stored as blue, green, red and then alpha, the order ColourAt reads.
            pixel[0] = uchar(qBlue(in[x]));
            pixel[1] = uchar(qGreen(in[x]));
            pixel[2] = uchar(qRed(in[x]));
            if (alpha)
                pixel[3] = uchar(qAlpha(in[x]));
        }
        const auto pixelAt = [&](qsizetype i) {
            return reinterpret_cast<const char *>(row.data()) + i * bytesPerPixel;
        };
        // Packets are split per row, so no packet written here crosses a row. TTgaRuns accepts
        // packets that do.
        SplitIntoPackets(
            source.width(),
            [&](qsizetype i, qsizetype j) { return std::memcmp(pixelAt(i), pixelAt(j), size_t(bytesPerPixel)) == 0; },
            [&](qsizetype first, qsizetype length) {
                // The top bit marks a run, and the low bits hold the length less one: a run of 128
                // gives 0xFF.
                AppendU8(out, RunPacket | unsigned(length - 1));
                out.append(pixelAt(first), bytesPerPixel);
            },
            [&](qsizetype first, qsizetype length) {
                AppendU8(out, unsigned(length - 1));
                out.append(pixelAt(first), length * bytesPerPixel);
            });
    }
    AppendFooter(out);
    return out;
}
