// Hand-built Photoshop files of every variant the reader takes.

#include "CodecTestSupport.h"

namespace {

TDecodeCase Psd(const char *name, const TPsdFile &file, const std::vector<QRgb> &pixels,
                int bitCount, bool alpha = false)
{
    // Width and height come from the TPsdFile itself, so the expected picture always matches the
    // header the file declares.
    return {name, DecodePsd, ReadPsdHeader, file,
            PictureOf(int(file.width), int(file.height), pixels, alpha), bitCount};
}

// Colour i of the table: (i, 2 i, 255 - i), stored as all reds, all greens, all blues.
QByteArray ColourTable()
{
    // The table takes 768 bytes. Entry 5 is (5, 10, 250). For i = 255 the green byte 2 i = 510
    // keeps its low 8 bits, 254, as the Indexed case expects.
    TBytes table;
    for (unsigned i = 0; i < 256; ++i)
        table.U8(i);
    for (unsigned i = 0; i < 256; ++i)
        table.U8(2 * i);
    for (unsigned i = 0; i < 256; ++i)
        table.U8(255 - i);
    return table;
}

// In Rgb8RunLength, 0xFF is a run of two and 0x01 starts two literal bytes. The blue rows' 0x80
// adds nothing, which is why their lengths are 3. The 16-bit cases' expected values fit value /
// 257 rounded: 0xFF00 gives 254, 0x0100 gives 1 and 0x8080 gives 128. In
// TransparentCompositeOnWhite, a layer count of 0xFFFF (−1) makes the fourth channel the
// composite's alpha. There, stored green 127 un-blends from white at alpha 128 to 0. A count of 1
// leaves that channel a saved selection, so the picture stays opaque.
INSTANTIATE_TEST_SUITE_P(
    Psd, DecodeTest,
    testing::Values(
        Psd("Rgb8Raw", {.width = 2, .pixels = TBytes().Bytes({1, 4, 2, 5, 3, 6})},
            {qRgb(1, 2, 3), qRgb(4, 5, 6)}, 24),
        // Rows: a run of two, then two literal bytes; the blue channel opens with a no-op.
        Psd("Rgb8RunLength",
            {.width = 2, .height = 2, .compression = 1,
             .pixels = TBytes().U16BE(2).U16BE(3).U16BE(2).U16BE(3).U16BE(3).U16BE(3)
                           .Bytes({0xFF, 10, 0x01, 11, 12})
                           .Bytes({0xFF, 20, 0x01, 21, 22})
                           .Bytes({0x80, 0xFF, 30, 0x01, 31, 32})},
            {qRgb(10, 20, 30), qRgb(10, 20, 30), qRgb(11, 21, 31), qRgb(12, 22, 32)}, 24),
        Psd("RgbWithAlpha", {.channels = 4, .pixels = TBytes().Bytes({1, 2, 3, 128})},
            {qRgba(1, 2, 3, 128)}, 32, true),
        Psd("RgbWithAlphaAndSpotChannel", {.channels = 5, .pixels = TBytes().Bytes({1, 2, 3, 200, 77})},
            {qRgba(1, 2, 3, 200)}, 32, true),
        // Half-transparent red, blended onto white as Photoshop stores a transparent composite.
        Psd("TransparentCompositeOnWhite",
            {.channels = 4, .layers = TBytes().U32BE(2).U16BE(0xFFFF), .pixels = TBytes().Bytes({255, 127, 127, 128})},
            {qRgba(255, 0, 0, 128)}, 32, true),
        Psd("SavedSelectionIsNotAlpha",
            {.channels = 4, .layers = TBytes().U32BE(2).U16BE(1), .pixels = TBytes().Bytes({1, 2, 3, 200})},
            {qRgb(1, 2, 3)}, 32),
        Psd("Grey8", {.channels = 1, .width = 2, .mode = 1, .pixels = TBytes().Bytes({0, 255})},
            {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 8),
        Psd("GreyWithAlpha", {.channels = 2, .mode = 1, .pixels = TBytes().Bytes({90, 40})},
            {qRgba(90, 90, 90, 40)}, 16, true),
        Psd("Grey16", {.channels = 1, .width = 2, .depth = 16, .mode = 1, .pixels = TBytes().U16BE(0xFFFF).U16BE(0x8080)},
            {qRgb(255, 255, 255), qRgb(128, 128, 128)}, 16),
        Psd("Rgb16RunLength",
            {.depth = 16, .compression = 1,
             .pixels = TBytes().U16BE(3).U16BE(3).U16BE(2)
                           .Bytes({0x01, 0xFF, 0x00}).Bytes({0x01, 0x01, 0x00}).Bytes({0xFF, 0x00})},
            {qRgb(254, 1, 0)}, 48),
        Psd("Indexed", {.channels = 1, .width = 3, .mode = 2, .colourModeData = ColourTable(),
                        .pixels = TBytes().Bytes({0, 5, 255})},
            {qRgb(0, 0, 255), qRgb(5, 10, 250), qRgb(255, 254, 0)}, 8),
        Psd("ResourcesAndLayersAreSkipped",
            {.resources = "8BIM", .layers = TBytes().Repeat(6, 0xEE), .pixels = TBytes().Bytes({1, 2, 3})},
            {qRgb(1, 2, 3)}, 24)),
    DecodeCaseName);

} // namespace
