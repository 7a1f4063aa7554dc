// ZSoft PCX, and DCX, its multi-page container.

#include "codecs/CodecSupport.h"
#include "codecs/Codecs.h"

#include <QHash>

#include <cstring>
#include <optional>
#include <vector>

using namespace CodecSupport;

namespace {

// Every PCX header is 128 bytes. ParseHeader skips to this offset, and DecodePage takes the coded
// pixels from it.
constexpr qint64 HeaderSize = 128;
constexpr quint8 PcxMagic = 0x0A;
constexpr quint8 PaletteMarker = 0x0C;
constexpr qint64 PaletteEntries = 256;
// 769 bytes: the marker byte followed by 256 red, green and blue triples.
constexpr qint64 TrailingPaletteSize = 1 + PaletteEntries * 3;
// A run byte keeps its count in the low six bits, so one run covers at most 63 bytes. DecodePage
// uses this to get a lower bound on how much coded data a picture needs.
constexpr int MaxRun = 63;
constexpr quint8 RunFlags = 0xC0;

constexpr quint32 DcxMagic = 987654321;
// 4100 bytes: the magic number followed by 1024 page offsets. EncodeDcx places its single page at
// this offset.
constexpr qint64 DcxTableSize = 4 + 1024 * 4;

// Width and height come from the header's inclusive window. headerPalette is a view into the
// caller's bytes, so it is valid only while those bytes are.
struct TPcxHeader {
    int width = 0;
    int height = 0;
    int bitsPerPlane = 0;
    int planes = 0;
    int bytesPerLine = 0;
    QByteArrayView headerPalette; // 16 colours

    int BitCount() const { return bitsPerPlane * planes; }
    bool TrueColour() const { return bitsPerPlane == 8 && planes >= 3; }
    bool HasAlpha() const { return TrueColour() && planes == 4; }
    // One decoded row with all its planes, computed in 64 bits. For example, a 4-plane row of
    // 65535 bytes each is 262140 bytes.
    qint64 LineBytes() const { return qint64(bytesPerLine) * planes; }
};

// For example, 4 bits in 1 plane and 1 bit in 4 planes (16 colours) are accepted, but 2 bits in 2
// planes is refused.
bool IsSupportedLayout(int bitsPerPlane, int planes)
{
    if (planes == 1)
        return bitsPerPlane == 1 || bitsPerPlane == 2 || bitsPerPlane == 4 || bitsPerPlane == 8;
    if (bitsPerPlane == 1)
        return planes >= 2 && planes <= 4;
    return bitsPerPlane == 8 && (planes == 3 || planes == 4);
}

// Reads the fields in file order and rejects a bad file before anything is allocated. Each read
// fails with "truncated" on short data.
TPcxHeader ParseHeader(TByteReader &reader)
{
    if (reader.U8() != PcxMagic)
        reader.Fail("it is not a PCX file");
    reader.Skip(1); // version
    if (reader.U8() != 1)
        reader.Fail("the pixels are not run-length coded");
    TPcxHeader header;
    header.bitsPerPlane = reader.U8();
    // The window is inclusive: left 0 and right 639 give a width of 640.
    const int left = reader.U16LE();
    const int top = reader.U16LE();
    const int right = reader.U16LE();
    const int bottom = reader.U16LE();
    if (right < left || bottom < top)
        reader.Fail("the picture has no pixels");
    header.width = right - left + 1;
    header.height = bottom - top + 1;
    reader.Skip(4); // resolution
    header.headerPalette = reader.Bytes(16 * 3);
    // Skips the byte that sits between the 48-byte palette and the plane count.
    reader.Skip(1);
    header.planes = reader.U8();
    header.bytesPerLine = reader.U16LE();
    // At this point 68 bytes have been read. Skipping the other 60 both puts the reader at the
    // pixels and fails on files shorter than 128 bytes.
    reader.Skip(HeaderSize - reader.Position());
    if (!IsSupportedLayout(header.bitsPerPlane, header.planes))
        reader.Fail("unsupported layout: " + std::to_string(header.bitsPerPlane) + " bits in "
                    + std::to_string(header.planes) + " planes");
    // Each plane row must hold width × bits bits, or SampleAt would read past the line. For
    // example, 640 pixels at 1 bit need 80 bytes, so a bytesPerLine of 79 fails.
    if (qint64(header.bytesPerLine) * 8 < qint64(header.width) * header.bitsPerPlane)
        reader.Fail("the rows are shorter than the picture is wide");
    CheckPictureSize(reader.Format(), header.width, header.height);
    return header;
}

TPictureHeader Summary(const TPcxHeader &header)
{
    return {header.width, header.height, header.BitCount()};
}

// Of the accepted layouts, only 8 bits in one plane gives a bit count of 8. The marker must sit
// exactly 769 bytes before the end of the page, after a full header.
bool HasTrailingPalette(const TPcxHeader &header, QByteArrayView page)
{
    return header.BitCount() == 8 && page.size() >= HeaderSize + TrailingPaletteSize
        && quint8(page[page.size() - TrailingPaletteSize]) == PaletteMarker;
}

// Turns each group of three bytes into one colour and drops a final partial group, so the 48
// header bytes give 16 colours.
QList<QRgb> ColoursOf(QByteArrayView rgb)
{
    QList<QRgb> colours;
    for (qsizetype i = 0; i + 2 < rgb.size(); i += 3)
        colours.append(qRgb(quint8(rgb[i]), quint8(rgb[i + 1]), quint8(rgb[i + 2])));
    return colours;
}

// The colours of an indexed page: black and white for one bit, the header's 16 colours up to
// four bits, for eight bits the palette at the end of the page or, without one, greys.
QList<QRgb> PaletteOf(const TPcxHeader &header, QByteArrayView page)
{
    if (header.BitCount() == 1)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    // Layouts of 2 to 4 bits need at most 16 colours, which the header palette always has.
    if (header.BitCount() < 8)
        return ColoursOf(header.headerPalette);
    if (HasTrailingPalette(header, page))
        return ColoursOf(page.last(PaletteEntries * 3));
    // Without a trailing palette, index i becomes grey level i.
    QList<QRgb> greys;
    for (int i = 0; i < PaletteEntries; ++i)
        greys.append(qRgb(i, i, i));
    return greys;
}

// Reads PCX runs: a byte with both top bits set repeats the next byte as often as its low six
// bits say; any other byte stands for itself. A run may go on into the next line.
class TPcxRuns {
public:
    // left_ and value_ persist between Fill calls, so a run that goes past the end of one line
    // continues at the start of the next.
    explicit TPcxRuns(TByteReader &reader) : reader_(reader) {}

    void Fill(uchar *out, qsizetype size)
    {
        qsizetype at = 0;
        while (at < size) {
            if (left_ == 0) {
                const quint8 byte = reader_.U8();
                const bool run = (byte & RunFlags) == RunFlags;
                // For example, 0xC5 repeats the next byte 5 times, while 0x3F stands for itself. A
                // count of zero (0xC0) uses up its value byte but writes nothing, and the loop
                // then reads again.
                left_ = run ? byte & ~RunFlags : 1;
                value_ = run ? reader_.U8() : byte;
            }
            // The run is clipped to what this line still needs. Whatever is left of it stays in
            // left_ for the next call.
            const qsizetype length = std::min<qsizetype>(left_, size - at);
            std::memset(out + at, value_, size_t(length));
            at += length;
            left_ -= int(length);
        }
    }

    // Checked once the last line is filled: a run that is still pending means the coded data
    // describes more bytes than the picture holds.
    bool RunLeft() const { return left_ > 0; }

private:
    TByteReader &reader_;
    int left_ = 0;
    quint8 value_ = 0;
};

// Samples are packed most significant bit first. For example, with bits 2 and x 5: bit 10 falls in
// byte 1, the shift is 8-2-2 = 4, and the mask is 3.
int SampleAt(const uchar *plane, int x, int bits)
{
    if (bits == 8)
        return plane[x];
    const int bit = x * bits;
    return (plane[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
}

// Planes follow one another within the line. Plane p supplies bits p×bitsPerPlane and up of the
// index, so with 1 bit in 4 planes, plane 3 is the index's high bit. PaletteColour fails on an
// index the palette lacks.
void StoreIndexedLine(const char *format, const TPcxHeader &header, const uchar *line,
                      const QList<QRgb> &palette, QRgb *out)
{
    for (int x = 0; x < header.width; ++x) {
        int index = 0;
        for (int plane = 0; plane < header.planes; ++plane)
            index |= SampleAt(line + plane * header.bytesPerLine, x, header.bitsPerPlane)
                  << (plane * header.bitsPerPlane);
        out[x] = PaletteColour(format, palette, index);
    }
}

// The red, green, blue and, when present, alpha planes each take bytesPerLine bytes of the line.
// Without an alpha plane the pixels are opaque.
void StoreTrueColourLine(const TPcxHeader &header, const uchar *line, QRgb *out)
{
    const uchar *red = line;
    const uchar *green = red + header.bytesPerLine;
    const uchar *blue = green + header.bytesPerLine;
    const uchar *alpha = header.HasAlpha() ? blue + header.bytesPerLine : nullptr;
    for (int x = 0; x < header.width; ++x)
        out[x] = qRgba(red[x], green[x], blue[x], alpha ? alpha[x] : 255);
}

QImage DecodePage(QByteArrayView page, const char *format)
{
    TByteReader headerReader(page, format);
    const TPcxHeader header = ParseHeader(headerReader);
    // The palette is taken from the whole page, because the 8-bit table sits after the coded
    // pixels.
    const QList<QRgb> palette = header.TrueColour() ? QList<QRgb>() : PaletteOf(header, page);
    QByteArrayView encoded = page.sliced(HeaderSize);
    // Removes the trailing palette, so runs that overflow fail as truncated instead of decoding
    // palette bytes as pixels.
    if (HasTrailingPalette(header, page))
        encoded.chop(TrailingPaletteSize);

    TByteReader reader(encoded, format);
    const qint64 lineBytes = header.LineBytes();
    // Done before NewPicture. For example, 1000 rows of 3000 bytes need at least 47620 coded
    // bytes, so a tiny file can't claim a huge picture.
    reader.Require((lineBytes * header.height + MaxRun - 1) / MaxRun);
    QImage picture = NewPicture(format, header.width, header.height, header.HasAlpha());
    std::vector<uchar> line(size_t(lineBytes), 0);
    TPcxRuns runs(reader);
    for (int y = 0; y < header.height; ++y) {
        runs.Fill(line.data(), lineBytes);
        // NewPicture's pictures use 32 bits per pixel, which makes it valid to view each scan line
        // as QRgb values.
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        if (header.TrueColour())
            StoreTrueColourLine(header, line.data(), out);
        else
            StoreIndexedLine(format, header, line.data(), palette, out);
    }
    if (runs.RunLeft())
        reader.Fail("a run goes past the end of the picture");
    return picture;
}

struct TIndexedPicture {
    QList<QRgb> palette;
    std::vector<uchar> indices; // row by row
};

// The picture's colours and each pixel's index into them; nothing when it has more than 256.
std::optional<TIndexedPicture> IndexColours(const QImage &picture)
{
    TIndexedPicture indexed;
    indexed.indices.reserve(size_t(picture.width()) * size_t(picture.height()));
    QHash<QRgb, uchar> indexOf;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is forced to opaque, so colours that differ only in alpha share an index.
            const QRgb colour = in[x] | 0xFF000000;
            auto found = indexOf.constFind(colour);
            if (found == indexOf.constEnd()) {
                // A 257th distinct colour abandons indexing, and EncodePage then writes three
                // colour planes.
                if (indexed.palette.size() == PaletteEntries)
                    return std::nullopt;
                // Each new colour gets the next index, so indices follow the order in which
                // colours first appear.
                found = indexOf.insert(colour, uchar(indexed.palette.size()));
                indexed.palette.append(colour);
            }
            indexed.indices.push_back(*found);
        }
    }
    return indexed;
}

// Each call codes one plane of one row, so runs never cross planes or rows. A lone byte with both
// top bits set has to be written as a run of one: 05 05 05 C8 becomes C3 05 C1 C8.
void AppendRuns(QByteArray &out, const uchar *bytes, qsizetype size)
{
    qsizetype at = 0;
    while (at < size) {
        qsizetype length = 1;
        while (length < MaxRun && at + length < size && bytes[at + length] == bytes[at])
            ++length;
        if (length > 1 || (bytes[at] & RunFlags) == RunFlags)
            AppendU8(out, RunFlags | unsigned(length));
        AppendU8(out, bytes[at]);
        at += length;
    }
}

// Writes the same layout that ParseHeader reads, with the window running from 0,0 to
// width-1,height-1.
void AppendHeader(QByteArray &out, const QImage &picture, int planes, int bytesPerLine)
{
    constexpr unsigned Version = 5;
    constexpr unsigned Dpi = 72;
    constexpr unsigned ColourPalette = 1;
    AppendU8(out, PcxMagic);
    AppendU8(out, Version);
    AppendU8(out, 1); // run-length coded
    AppendU8(out, 8); // bits per plane
    AppendU16LE(out, 0);
    AppendU16LE(out, 0);
    AppendU16LE(out, unsigned(picture.width() - 1));
    AppendU16LE(out, unsigned(picture.height() - 1));
    AppendU16LE(out, Dpi);
    AppendU16LE(out, Dpi);
    // 49 zero bytes: the empty 16-colour palette and the byte that ParseHeader skips before the
    // plane count.
    out.append(16 * 3 + 1, '\0');
    AppendU8(out, unsigned(planes));
    AppendU16LE(out, unsigned(bytesPerLine));
    AppendU16LE(out, ColourPalette);
    // The fields so far take 70 bytes, so 58 zero bytes pad the header to 128.
    out.append(HeaderSize - out.size(), '\0');
}

// Unused entries are written as zeros, so the table is always 769 bytes, the size
// HasTrailingPalette looks for.
void AppendPalette(QByteArray &out, const QList<QRgb> &palette)
{
    AppendU8(out, PaletteMarker);
    for (const QRgb colour : palette) {
        AppendU8(out, unsigned(qRed(colour)));
        AppendU8(out, unsigned(qGreen(colour)));
        AppendU8(out, unsigned(qBlue(colour)));
    }
    out.append((PaletteEntries - palette.size()) * 3, '\0');
}

// One plane of 8-bit indices when the picture has at most 256 colours, else red, green and
// blue planes.
QByteArray EncodePage(const QImage &picture, const char *format)
{
    // PCX is written without alpha, so the picture is first flattened onto white.
    const QImage source = OpaquePicture(format, picture);
    CheckWritableSize(format, source, PcxMaxSide);
    const int width = source.width();
    const std::optional<TIndexedPicture> indexed = IndexColours(source);
    const int planes = indexed ? 1 : 3;
    // Rounds up to an even number of bytes, so a width of 5 gives 6. The padding byte stays zero
    // because the line buffer is never written beyond the width.
    const int bytesPerLine = (width + 1) & ~1;

    QByteArray out;
    AppendHeader(out, source, planes, bytesPerLine);
    std::vector<uchar> line(size_t(bytesPerLine) * planes, 0);
    for (int y = 0; y < source.height(); ++y) {
        if (indexed) {
            std::memcpy(line.data(), indexed->indices.data() + size_t(y) * width, size_t(width));
        } else {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                line[x] = uchar(qRed(in[x]));
                line[bytesPerLine + x] = uchar(qGreen(in[x]));
                line[2 * bytesPerLine + x] = uchar(qBlue(in[x]));
            }
        }
        // Each plane is coded on its own, so a decoder's line of planes ends exactly with these
        // runs.
        for (int plane = 0; plane < planes; ++plane)
            AppendRuns(out, line.data() + plane * bytesPerLine, bytesPerLine);
    }
    // The palette comes after all the pixel data, which is where HasTrailingPalette expects it.
    if (indexed)
        AppendPalette(out, indexed->palette);
    return out;
}

// After the magic number, the table holds page offsets, and the first one is the first page.
QByteArrayView FirstDcxPage(QByteArrayView data, const char *format)
{
    TByteReader table(data, format);
    if (table.U32LE() != DcxMagic)
        table.Fail("it is not a DCX file");
    const qint64 start = table.U32LE();
    if (start == 0)
        table.Fail("the file holds no page");
    // At this point Position is 8, so the page must start after the magic number and first offset,
    // and inside the data.
    if (start < table.Position() || start >= data.size())
        table.Fail("the first page lies outside the file");
    // The page ends where the second begins, if the table names one after it.
    const qint64 next = start >= table.Position() + 4 ? table.U32LE() : 0;
    // An offset of zero (the table's end) or one outside the data lets the page run to the end of
    // the file. A file from EncodeDcx starts its page at 4100 and has 0 as its next entry.
    const qint64 end = next > start && next <= data.size() ? next : data.size();
    return data.sliced(start, end - start);
}

// These names appear in the error messages.
constexpr const char *PcxFormat = "PCX";
constexpr const char *DcxFormat = "DCX";

} // namespace

TPictureHeader ReadPcxHeader(QByteArrayView data)
{
    TByteReader reader(data, PcxFormat);
    return Summary(ParseHeader(reader));
}

QImage DecodePcx(QByteArrayView data)
{
    return DecodePage(data, PcxFormat);
}

QByteArray EncodePcx(const QImage &picture)
{
    return EncodePage(picture, PcxFormat);
}

TPictureHeader ReadDcxHeader(QByteArrayView data)
{
    TByteReader reader(FirstDcxPage(data, DcxFormat), DcxFormat);
    return Summary(ParseHeader(reader));
}

QImage DecodeDcx(QByteArrayView data)
{
    return DecodePage(FirstDcxPage(data, DcxFormat), DcxFormat);
}

// The table holds one offset, 4100, and zeros fill it up to that offset. The zero entry right
// after the offset ends the table.
QByteArray EncodeDcx(const QImage &picture)
{
    const QByteArray page = EncodePage(picture, DcxFormat);
    QByteArray out;
    AppendU32LE(out, DcxMagic);
    AppendU32LE(out, quint32(DcxTableSize)); // the one page, then the table's terminating zero
    out.append(DcxTableSize - out.size(), '\0');
    out.append(page);
    return out;
}
