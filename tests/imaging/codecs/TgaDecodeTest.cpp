// Hand-built Targa files of every variant the reader takes.

#include "CodecTestSupport.h"

namespace {

const QRgb A = qRgb(1, 2, 3);
const QRgb B = qRgb(4, 5, 6);
const QRgb C = qRgb(7, 8, 9);
const QRgb D = qRgb(10, 11, 12);

// Blue, green, red: how Targa stores a 24-bit colour.
QByteArray Bgr(std::initializer_list<QRgb> colours)
{
    // Each colour adds three bytes in the order blue, green, red.
    TBytes bytes;
    for (const QRgb colour : colours)
        bytes.Bytes({unsigned(qBlue(colour)), unsigned(qGreen(colour)), unsigned(qRed(colour))});
    return bytes;
}

TDecodeCase Tga(const char *name, const TTgaFile &file, const std::vector<QRgb> &pixels,
                bool alpha = false)
{
    // The expected header depth is the file's pixelBits as declared, e.g. 15 for TrueColour15, not
    // the depth of the decoded picture.
    return {name, DecodeTga, ReadTgaHeader, file,
            PictureOf(file.width, file.height, pixels, alpha), file.pixelBits};
}

// In the descriptor, 0x20 puts the first stored row at the top and 0x10 runs pixels right to left;
// the four cases cover all combinations. So BottomUp stores row C D first.
TTgaFile TwoByTwo(int descriptor, const QByteArray &pixels)
{
    return {.width = 2, .height = 2, .descriptor = descriptor, .pixels = pixels};
}

// A run-length packet with its high bit set repeats one pixel (low seven bits + 1) times, e.g.
// 0x83 gives four. Otherwise that many raw pixels follow. In RunLengthColourMappedBottomUp, the
// raw indices 0, 1 form the bottom row A B, and 0x81 gives the top row B B.
// ColourMapped24BitEntries shows the mapFirst offset: index 4 reads entry 2, which is C. The low
// descriptor bits count alpha bits: 0x28 gives 8 and 0x21 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Tga, DecodeTest,
    testing::Values(
        Tga("BottomUp", TwoByTwo(0x00, Bgr({C, D, A, B})), {A, B, C, D}),
        Tga("TopDown", TwoByTwo(0x20, Bgr({A, B, C, D})), {A, B, C, D}),
        Tga("TopDownRightToLeft", TwoByTwo(0x30, Bgr({B, A, D, C})), {A, B, C, D}),
        Tga("BottomUpRightToLeft", TwoByTwo(0x10, Bgr({D, C, B, A})), {A, B, C, D}),
        Tga("TrueColour32WithAlpha",
            {.width = 2, .pixelBits = 32, .descriptor = 0x28,
             .pixels = TBytes().Bytes({3, 2, 1, 0x80, 6, 5, 4, 0})},
            {qRgba(1, 2, 3, 0x80), qRgba(4, 5, 6, 0)}, true),
        Tga("TrueColour32WithoutAlphaBits",
            {.width = 1, .pixelBits = 32, .descriptor = 0x20, .pixels = TBytes().Bytes({3, 2, 1, 0})},
            {A}),
        // Opaque red, then blue with its alpha bit clear.
        Tga("TrueColour16WithAlphaBit",
            {.width = 2, .pixelBits = 16, .descriptor = 0x21, .pixels = TBytes().U16LE(0xFC00).U16LE(0x001F)},
            {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 0)}, true),
        // Fields 16, 8, 1 of 31 widen to 132, 66, 8.
        Tga("TrueColour15", {.width = 1, .pixelBits = 15, .pixels = TBytes().U16LE(0x4101)},
            {qRgb(132, 66, 8)}),
        Tga("Grey8", {.imageType = 3, .width = 3, .pixelBits = 8, .pixels = TBytes().Bytes({0, 128, 255})},
            {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)}),
        Tga("Grey16WithAlpha",
            {.imageType = 3, .pixelBits = 16, .descriptor = 0x28, .pixels = TBytes().Bytes({100, 50})},
            {qRgba(100, 100, 100, 50)}, true),
        // The map starts at index 2.
        Tga("ColourMapped24BitEntries",
            {.imageType = 1, .width = 3, .pixelBits = 8, .pixels = TBytes().Bytes({4, 2, 3}),
             .colourMapType = 1, .mapFirst = 2, .mapLength = 3, .mapEntryBits = 24, .colourMap = Bgr({A, B, C})},
            {C, A, B}),
        Tga("ColourMapped15BitEntries",
            {.imageType = 1, .width = 2, .pixelBits = 8, .pixels = TBytes().Bytes({1, 0}),
             .colourMapType = 1, .mapLength = 2, .mapEntryBits = 15, .colourMap = TBytes().U16LE(0x7C00).U16LE(0x03E0)},
            {qRgb(0, 255, 0), qRgb(255, 0, 0)}),
        // A run of four goes on into the second row, then two raw pixels.
        Tga("RunLengthTrueColour",
            {.imageType = 10, .width = 3, .height = 2,
             .pixels = TBytes().U8(0x83).Append(Bgr({A})).U8(0x01).Append(Bgr({B, C}))},
            {A, A, A, A, B, C}),
        Tga("RunLengthColourMappedBottomUp",
            {.imageType = 9, .width = 2, .height = 2, .pixelBits = 8, .descriptor = 0,
             .pixels = TBytes().Bytes({0x01, 0, 1, 0x81, 1}),
             .colourMapType = 1, .mapLength = 2, .mapEntryBits = 24, .colourMap = Bgr({A, B})},
            {B, B, A, B}),
        Tga("RunLengthGrey",
            {.imageType = 11, .width = 4, .pixelBits = 8, .pixels = TBytes().Bytes({0x83, 77})},
            {qRgb(77, 77, 77), qRgb(77, 77, 77), qRgb(77, 77, 77), qRgb(77, 77, 77)}),
        Tga("ImageIdIsSkipped", {.pixels = Bgr({A}), .id = "hello"}, {A}),
        Tga("ColourMapOfTrueColourIsSkipped",
            {.pixels = Bgr({A}), .colourMapType = 1, .mapLength = 2, .mapEntryBits = 24, .colourMap = Bgr({C, D})},
            {A})),
    DecodeCaseName);

} // namespace
