// Photoshop documents: the composite picture that follows the layers.

#include "codecs/CodecSupport.h"
#include "codecs/Codecs.h"
#include "codecs/RunLength.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace CodecSupport;

namespace {

constexpr const char *Format = "PSD";
// The first four bytes of every Photoshop file.
constexpr QByteArrayView Signature = "8BPS";
// Channel counts from 1 to 56 are accepted. Others fail in ParseHeader.
constexpr int MaxChannels = 56;
constexpr qsizetype PaletteEntries = 256;

// The values are the header's colour mode numbers.
enum TPsdMode { Bitmap = 0, Greyscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7,
                Duotone = 8, Lab = 9 };
// The values are the compression numbers that come before the pixel data.
enum TPsdCompression { Raw = 0, RunLength = 1, Zip = 2, ZipWithPrediction = 3 };

struct TPsdHeader {
    int channels = 0;
    qint64 width = 0;
    qint64 height = 0;
    int depth = 0;
    int mode = 0;

    // RGB has three colour channels, while greyscale and indexed have one.
    int ColourChannels() const { return mode == Rgb ? 3 : 1; }
    // An indexed document never counts an extra channel. RGB with 4 channels or greyscale with 2
    // channels does.
    bool HasExtraChannel() const { return mode != Indexed && channels > ColourChannels(); }
    // 16-bit samples take two bytes each, so a width of 100 gives 200 bytes.
    qint64 RowBytes() const { return width * (depth / 8); }
};

// A mode with no name here prints as its number. For example, greyscale at 32 bits reads
// "unsupported colour mode 1 at 32 bits".
std::string ModeName(int mode)
{
    switch (mode) {
    case Bitmap: return "bitmap";
    case Cmyk: return "CMYK";
    case Multichannel: return "multichannel";
    case Duotone: return "duotone";
    case Lab: return "Lab";
    default: return std::to_string(mode);
    }
}

bool IsSupported(int mode, int depth)
{
    return ((mode == Greyscale || mode == Rgb) && (depth == 8 || depth == 16))
        || (mode == Indexed && depth == 8);
}

// Reads the 26-byte header: signature, version, 6 skipped bytes, channels, height before width,
// depth and mode. The size is checked before anything is allocated.
TPsdHeader ParseHeader(TByteReader &reader)
{
    if (reader.Bytes(Signature.size()) != Signature)
        reader.Fail("it is not a Photoshop file");
    const int version = reader.U16BE();
    if (version == 2)
        reader.Fail("large documents (PSB) are not supported");
    if (version != 1)
        reader.Fail("unsupported version " + std::to_string(version));
    reader.Skip(6);
    TPsdHeader header;
    header.channels = reader.U16BE();
    header.height = reader.U32BE();
    header.width = reader.U32BE();
    header.depth = reader.U16BE();
    header.mode = reader.U16BE();
    if (header.channels < 1 || header.channels > MaxChannels)
        reader.Fail("the channel count " + std::to_string(header.channels) + " is invalid");
    if (!IsSupported(header.mode, header.depth))
        reader.Fail("unsupported colour mode " + ModeName(header.mode) + " at "
                    + std::to_string(header.depth) + " bits");
    // Greyscale and indexed documents need one channel, which the range check already ensures, so
    // only RGB can fail here.
    if (header.channels < header.ColourChannels())
        reader.Fail("an RGB document needs three channels");
    CheckPictureSize(Format, header.width, header.height);
    return header;
}

// The colour table of an indexed document: all reds, then all greens, then all blues.
QList<QRgb> ReadColourModeData(TByteReader &reader, const TPsdHeader &header)
{
    // The section is always consumed, so the reader reaches the next section whatever the mode.
    const QByteArrayView data = reader.Bytes(reader.U32BE());
    QList<QRgb> palette;
    if (header.mode != Indexed)
        return palette;
    // The table is split into three equal thirds: 768 bytes give 256 colours. Entries past 256 are
    // ignored, and an index past the table fails in PaletteColour.
    const qsizetype plane = data.size() / 3;
    if (plane == 0)
        reader.Fail("the colour table is missing");
    for (qsizetype i = 0; i < std::min(plane, PaletteEntries); ++i)
        palette.append(qRgb(quint8(data[i]), quint8(data[plane + i]), quint8(data[2 * plane + i])));
    return palette;
}

// What the composite's first channel after the colours holds.
enum class TExtraChannel { None, Alpha, AlphaOnWhite };

// Photoshop marks a document with transparency by a negative layer count: its composite is
// then blended onto white, and the first extra channel is the transparency. A file without a
// layer section (from simple writers, ours among them) keeps plain alpha there. In any other
// document an extra channel is a saved selection or a spot colour, not transparency.
TExtraChannel ReadLayerSection(TByteReader &reader, const TPsdHeader &header)
{
    // The whole section becomes its own reader, so the outer reader moves past it whatever happens
    // inside.
    TByteReader section(reader.Bytes(reader.U32BE()), Format);
    if (!header.HasExtraChannel())
        return TExtraChannel::None;
    // An empty section, as EncodePsd writes, means the extra channel is plain alpha.
    if (section.Remaining() == 0)
        return TExtraChannel::Alpha;
    // The first field is the length of the layer information. Under 2, there is no layer count to
    // read.
    if (section.U32BE() < 2) // no layer information
        return TExtraChannel::None;
    // The layer count is read as a signed 16-bit number, so 0xFFFE becomes -2 and marks
    // transparency.
    return qint16(section.U16BE()) < 0 ? TExtraChannel::AlphaOnWhite : TExtraChannel::None;
}

// Takes the white that a transparent composite was blended onto back out of its colours.
void RemoveWhiteMatte(QImage &picture)
{
    // Solves c = (f×a + 255×(255-a))/255 for f, with rounding. For example, a 128 and c 200 give
    // (73×255 + 64)/128 = 145. Alpha 0 is skipped to avoid dividing by zero, and alpha 255 needs
    // no change.
    for (int y = 0; y < picture.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(pixels[x]);
            if (alpha == 0 || alpha == 255)
                continue;
            const auto unblend = [alpha](int channel) {
                return std::clamp(((channel - (255 - alpha)) * 255 + alpha / 2) / alpha, 0, 255);
            };
            pixels[x] = qRgba(unblend(qRed(pixels[x])), unblend(qGreen(pixels[x])),
                              unblend(qBlue(pixels[x])), alpha);
        }
    }
}

// Where channel `channel` goes in a 32-bit pixel: red, green, blue, then alpha.
int ChannelShift(int channel, int colourChannels)
{
    // Channel 0 maps to 16 (red), 1 to 8 (green), 2 to 0 (blue), and the channel after the colours
    // to 24 (alpha). For greyscale that last one is channel 1.
    return channel == colourChannels ? 24 : 16 - 8 * channel;
}

// 16-bit samples, big-endian, become 8-bit ones in place, rounded.
void NarrowTo8Bits(uchar *row, qint64 width)
{
    // Writing in place works because x never passes the read position 2x. For example, 0xFFFF
    // gives 255 and 0x8080 gives (32896+128)/257 = 128.
    for (qint64 x = 0; x < width; ++x)
        row[x] = uchar((((row[2 * x] << 8) | row[2 * x + 1]) + 128) / 257);
}

void StoreChannel(const TPsdHeader &header, const QList<QRgb> &palette, int channel,
                  const uchar *samples, QRgb *out)
{
    const int width = int(header.width);
    // RGB channels and the alpha channel each replace only their own byte. Greyscale copies the
    // sample into all three colours and keeps the alpha set so far.
    if (header.mode == Rgb || channel == header.ColourChannels()) {
        const int shift = ChannelShift(channel, header.ColourChannels());
        const QRgb keep = ~(QRgb(0xFF) << shift);
        for (int x = 0; x < width; ++x)
            out[x] = (out[x] & keep) | (QRgb(samples[x]) << shift);
    } else if (header.mode == Greyscale) {
        for (int x = 0; x < width; ++x)
            out[x] = qRgba(samples[x], samples[x], samples[x], qAlpha(out[x]));
    } else {
        for (int x = 0; x < width; ++x)
            out[x] = PaletteColour(Format, palette, samples[x]);
    }
}

// The header is followed by three empty sections and the compression mode, so the row-length table
// comes directly after this.
void AppendHeader(QByteArray &out, const QImage &picture, int channels)
{
    out.append(Signature);
    AppendU16BE(out, 1); // version
    out.append(6, '\0');
    AppendU16BE(out, unsigned(channels));
    AppendU32BE(out, quint32(picture.height()));
    AppendU32BE(out, quint32(picture.width()));
    AppendU16BE(out, 8);
    AppendU16BE(out, Rgb);
    AppendU32BE(out, 0); // colour mode data
    AppendU32BE(out, 0); // image resources
    AppendU32BE(out, 0); // layers and masks
    AppendU16BE(out, RunLength);
}

} // namespace

TPictureHeader ReadPsdHeader(QByteArrayView data)
{
    TByteReader reader(data, Format);
    const TPsdHeader header = ParseHeader(reader);
    // The extra channel is counted without reading the layer section. For example, RGB at 16 bits
    // with 5 channels reports 4 × 16 = 64.
    const int channels = header.ColourChannels() + (header.HasExtraChannel() ? 1 : 0);
    return {int(header.width), int(header.height), channels * header.depth};
}

QImage DecodePsd(QByteArrayView data)
{
    TByteReader reader(data, Format);
    const TPsdHeader header = ParseHeader(reader);
    // The sections must be read in file order: colour mode data, image resources, layer section,
    // then compression.
    const QList<QRgb> palette = ReadColourModeData(reader, header);
    reader.Skip(reader.U32BE()); // image resources
    const TExtraChannel extraChannel = ReadLayerSection(reader, header);
    const bool alpha = extraChannel != TExtraChannel::None;
    // Any extra channel after the first is never decoded.
    const int channels = header.ColourChannels() + (alpha ? 1 : 0);
    const int compression = reader.U16BE();
    if (compression == Zip || compression == ZipWithPrediction)
        reader.Fail("ZIP-compressed pixels are not supported");
    if (compression != Raw && compression != RunLength)
        reader.Fail("unknown compression " + std::to_string(compression));

    // Run-length coded channels start with a table of every row's coded length.
    const qint64 rowBytes = header.RowBytes();
    const qint64 rows = header.height * channels;
    // rowLengths is a copy positioned at the table. It reads row lengths while reader skips ahead
    // to the coded rows.
    TByteReader rowLengths = reader;
    if (compression == RunLength) {
        // The table covers every channel in the file, decoded or not. For example, 4 channels of
        // 100 rows take 800 bytes. Rows are stored channel by channel, so the decoded channels'
        // lengths come first.
        const qint64 tableSize = 2 * header.height * header.channels;
        // Checked before NewPicture: every row needs at least the smallest coded size for its
        // length.
        reader.Require(tableSize + rows * MinimumPackBitsSize(rowBytes));
        reader.Skip(tableSize);
    } else {
        reader.Require(rows * rowBytes);
    }
    QImage picture = NewPicture(Format, header.width, header.height, alpha);

    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    for (int channel = 0; channel < channels; ++channel) {
        for (int y = 0; y < header.height; ++y) {
            if (compression == RunLength) {
                // Each row's coded bytes get a reader of their own, so a row can't unpack from its
                // neighbour's bytes.
                TByteReader packed(reader.Bytes(rowLengths.U16BE()), Format);
                UnpackBits(packed, row.data(), rowBytes);
            } else {
                std::memcpy(row.data(), reader.Bytes(rowBytes).data(), size_t(rowBytes));
            }
            if (header.depth == 16)
                NarrowTo8Bits(row.data(), header.width);
            // The file stores all rows of channel 0, then all rows of channel 1, and so on. Each
            // row is merged into the pixels already stored.
            StoreChannel(header, palette, channel, row.data(),
                         reinterpret_cast<QRgb *>(picture.scanLine(y)));
        }
    }
    // Runs only after the alpha channel has been stored, because unblending needs each pixel's
    // alpha.
    if (extraChannel == TExtraChannel::AlphaOnWhite)
        RemoveWhiteMatte(picture);
    return picture;
}

QByteArray EncodePsd(const QImage &picture)
{
    const QImage source = PictureToEncode(Format, picture);
    CheckWritableSize(Format, source, PsdMaxSide);
    constexpr int ColourChannels = 3;
    // A fourth channel is written only when the picture has alpha. DecodePsd reads it back as
    // plain alpha, because the layer section is empty.
    const int channels = source.hasAlphaChannel() ? ColourChannels + 1 : ColourChannels;

    QByteArray rowLengths;
    QByteArray packed;
    std::vector<uchar> row(size_t(source.width()));
    for (int channel = 0; channel < channels; ++channel) {
        const int shift = ChannelShift(channel, ColourChannels);
        for (int y = 0; y < source.height(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            for (int x = 0; x < source.width(); ++x)
                row[x] = uchar(in[x] >> shift);
            const qsizetype before = packed.size();
            AppendPackBits(packed, QByteArrayView(row.data(), qsizetype(row.size())));
            // Each row's coded length is how far packed grew, and it is stored in 16 bits.
            AppendU16BE(rowLengths, unsigned(packed.size() - before));
        }
    }
    // The output follows DecodePsd's order: header, row-length table, coded rows.
    QByteArray out;
    AppendHeader(out, source, channels);
    out.append(rowLengths);
    out.append(packed);
    return out;
}
