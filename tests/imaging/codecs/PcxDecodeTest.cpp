// Hand-built PCX and DCX files of every layout the reader takes.

#include "CodecTestSupport.h"

namespace {

const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);

// Header palette colour i: (16 i, 255 - 16 i, i).
QByteArray HeaderPalette()
{
    // 16 entries of 3 bytes make 48 bytes; entry 5, for example, is (80, 175, 5).
    TBytes palette;
    for (unsigned i = 0; i < 16; ++i)
        palette.Bytes({16 * i, 255 - 16 * i, i});
    return palette;
}

QRgb HeaderColour(int i)
{
    return qRgb(16 * i, 255 - 16 * i, i);
}

// Trailing palette colour i: (i, 255 - i, i / 2).
QByteArray TrailingPalette()
{
    // 0x0C is the marker the PCX format puts before a 256-colour palette. The 256 triples follow,
    // 769 bytes in all; entry 200 is (200, 55, 100).
    TBytes palette;
    palette.U8(0x0C);
    for (unsigned i = 0; i < 256; ++i)
        palette.Bytes({i, 255 - i, i / 2});
    return palette;
}

QRgb TrailingColour(int i)
{
    return qRgb(i, 255 - i, i / 2);
}

QRgb Grey(int value)
{
    return qRgb(value, value, value);
}

TDecodeCase Pcx(const char *name, const QByteArray &file, int width, int height,
                const std::vector<QRgb> &pixels, int bitCount, bool alpha = false)
{
    // The expected picture is built from the same width, height and pixel list, so a case states
    // its pixels only once.
    return {name, DecodePcx, ReadPcxHeader, file, PictureOf(width, height, pixels, alpha), bitCount};
}

// A DCX of two pages: the 8-bit page with its trailing palette first, so the first page must
// end where the second begins.
QByteArray TwoPageDcx(const QByteArray &first, const QByteArray &second)
{
    // start is 16: the magic plus two page offsets and the closing zero, 4 bytes each. The second
    // page begins at 16 + first.size().
    const quint32 start = 4 + 3 * 4;
    return TBytes()
        .U32LE(987654321).U32LE(start).U32LE(start + quint32(first.size())).U32LE(0)
        .Append(first).Append(second);
}

// Rows are 4 bytes for 3 pixels. Row one is 0x00, then 0xC2 0xC8 (a run of two 200s), then a 0x00
// pad. Row two is 0xC3 0x07 (three 7s), then a 0x00 pad.
const QByteArray Indexed8 = PcxFile(8, 1, 3, 2, 4, TBytes().Bytes({0x00, 0xC2, 0xC8, 0x00, 0xC3, 0x07, 0x00}))
                          + TrailingPalette();
const std::vector<QRgb> Indexed8Pixels = {TrailingColour(0), TrailingColour(200), TrailingColour(200),
                                          TrailingColour(7), TrailingColour(7), TrailingColour(7)};

// A byte with its top two bits set is a run whose low six bits give the count. So in
// Grey8WithoutPalette the value 0xFA must be written as 0xC1 0xFA. In RunAcrossRows, 0xC4 gives
// four 9s spanning both 2-byte rows. TrueColour24 stores each row as red, green and blue planes,
// each padded to 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Pcx, DecodeTest,
    testing::Values(
        // 1 0 1 0 1 0 1 0 1 1, then a black row; 0xC0 can only be written as a run.
        Pcx("Mono1Bit", PcxFile(1, 1, 10, 2, 2, TBytes().Bytes({0xAA, 0xC1, 0xC0, 0xC2, 0x00})), 10, 2,
            {White, Black, White, Black, White, Black, White, Black, White, White,
             Black, Black, Black, Black, Black, Black, Black, Black, Black, Black}, 1),
        // Indices 0, 5, 10, 15: plane p holds bit p.
        Pcx("Planar4x1Bit", PcxFile(1, 4, 4, 1, 2, TBytes().Bytes({0x50, 0, 0x30, 0, 0x50, 0, 0x30, 0}), HeaderPalette()),
            4, 1, {HeaderColour(0), HeaderColour(5), HeaderColour(10), HeaderColour(15)}, 4),
        Pcx("Packed2Bit", PcxFile(2, 1, 5, 1, 2, TBytes().Bytes({0x1B, 0x80}), HeaderPalette()), 5, 1,
            {HeaderColour(0), HeaderColour(1), HeaderColour(2), HeaderColour(3), HeaderColour(2)}, 2),
        Pcx("Packed4Bit", PcxFile(4, 1, 3, 1, 2, TBytes().Bytes({0xC1, 0xF1, 0x80}), HeaderPalette()), 3, 1,
            {HeaderColour(15), HeaderColour(1), HeaderColour(8)}, 4),
        Pcx("Indexed8WithPalette", Indexed8, 3, 2, Indexed8Pixels, 8),
        Pcx("Grey8WithoutPalette", PcxFile(8, 1, 2, 1, 2, TBytes().Bytes({0x0A, 0xC1, 0xFA})), 2, 1,
            {Grey(10), Grey(250)}, 8),
        Pcx("RunAcrossRows", PcxFile(8, 1, 2, 2, 2, TBytes().Bytes({0xC4, 0x09})), 2, 2,
            {Grey(9), Grey(9), Grey(9), Grey(9)}, 8),
        Pcx("TrueColour24", PcxFile(8, 3, 3, 1, 4, TBytes().Bytes({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0})), 3, 1,
            {qRgb(1, 4, 7), qRgb(2, 5, 8), qRgb(3, 6, 9)}, 24),
        Pcx("TrueColourWithAlpha32", PcxFile(8, 4, 1, 1, 2, TBytes().Bytes({10, 0, 20, 0, 30, 0, 0x80, 0})), 1, 1,
            {qRgba(10, 20, 30, 128)}, 32, true),
        TDecodeCase{"DcxFirstOfTwoPages", DecodeDcx, ReadDcxHeader,
                    TwoPageDcx(Indexed8, PcxFile(8, 1, 1, 1, 2, TBytes().Bytes({1, 0}))),
                    PictureOf(3, 2, Indexed8Pixels, false), 8}),
    DecodeCaseName);

} // namespace
