// Truncated, corrupt and crafted files, each named after the fault it carries: every one is
// refused with an EPictureError that names the fault, never a crash or a huge allocation.

#include "CodecTestSupport.h"
#include "PictureError.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// One row of the table. The name becomes the test name and what PrintTo prints. read runs either a
// full decode or a header-only probe on file. messagePart must occur in the thrown EPictureError's
// text.
struct TCorruptCase {
    const char *name;
    std::function<void(QByteArrayView)> read;
    QByteArray file;
    const char *messagePart;
};

// Each wrapper throws away the picture or header its reader returns, so readers with different
// return types all fit the read field. Only whether and how they throw matters here.
const auto DecodePcxFile = [](QByteArrayView data) { DecodePcx(data); };
const auto DecodeDcxFile = [](QByteArrayView data) { DecodeDcx(data); };
const auto DecodeTgaFile = [](QByteArrayView data) { DecodeTga(data); };
const auto DecodePsdFile = [](QByteArrayView data) { DecodePsd(data); };
// The probe wrappers read just the header. The huge-dimension cases use them, so the size limit
// must be enforced before any pixel buffer could be sized from the header.
const auto ProbePcxFile = [](QByteArrayView data) { ReadPcxHeader(data); };
const auto ProbeTgaFile = [](QByteArrayView data) { ReadTgaHeader(data); };
const auto ProbePsdFile = [](QByteArrayView data) { ReadPsdHeader(data); };

// A well-formed baseline whose pixel data is 24 bytes of 0x11. Most PCX cases derive from it by
// one cut or one overwritten byte, so each file carries a single fault. Byte 0 is the PCX marker
// and byte 2 the encoding. Byte 4 is the low byte of the left edge, and writing 5 there moves that
// edge past the right one.
const QByteArray ValidPcx = PcxFile(8, 3, 3, 2, 4, TBytes().Repeat(24, 0x11));

// file is taken by value, so ValidPcx and the other shared files stay unchanged. char(value) keeps
// only the low 8 bits, and at must lie inside file.
QByteArray WithByte(QByteArray file, qsizetype at, unsigned value)
{
    file[at] = char(value);
    return file;
}

// The header is the 4-byte little-endian magic and one page offset, and a zero entry ends the
// table, so the page starts at byte 12. The cases pass 12 for a real page, 0 for none, 2 to point
// inside the table and 1000000 to point past the end.
QByteArray Dcx(quint32 firstOffset, const QByteArray &page = {})
{
    return TBytes().U32LE(987654321).U32LE(firstOffset).U32LE(0).Append(page);
}

// A 2 x 1 RGB document, run-length coded, whose red rows are `redRow` with length `redLength`.
TPsdFile RunLengthPsd(unsigned redLength, const QByteArray &redRow)
{
    // Pixel data opens with three big-endian row lengths, one per channel of the single row:
    // redLength, then 2 and 2. The green and blue rows are each one packet 0xFF, a run of two
    // samples. Only the red row carries the fault; for example, redLength 5000 claims far more
    // bytes than follow.
    return {.width = 2, .compression = 1,
            .pixels = TBytes().U16BE(redLength).U16BE(2).U16BE(2).Append(redRow)
                          .Bytes({0xFF, 1, 0xFF, 2})};
}

// Each header probe cuts one byte short of the fixed header size: 128 bytes for PCX, 18 for Targa
// and 26 for Photoshop. The tiny-file-claiming-large-picture cases pair a few data bytes with a
// 16384 x 16384 header. They must end in "truncated" without allocating that much. In the
// Photoshop cases, byte 0 belongs to the signature and byte 5 is the low byte of the version. Byte
// 30 falls in a section length after the 26-byte header, where 0xFF claims more bytes than the
// file has.
const TCorruptCase CorruptCases[] = {
    {"PcxEmptyFile", DecodePcxFile, {}, "truncated"},
    {"PcxTruncatedHeader", DecodePcxFile, ValidPcx.first(100), "truncated"},
    {"PcxProbeOfTruncatedHeader", ProbePcxFile, ValidPcx.first(127), "truncated"},
    {"PcxWrongMagic", DecodePcxFile, WithByte(ValidPcx, 0, 0x0B), "not a PCX file"},
    {"PcxNotRunLengthCoded", DecodePcxFile, WithByte(ValidPcx, 2, 0), "not run-length coded"},
    {"PcxRightEdgeLeftOfLeftEdge", DecodePcxFile, WithByte(ValidPcx, 4, 5), "no pixels"},
    {"PcxHugeDimensions", ProbePcxFile, PcxFile(1, 1, 65536, 65536, 8192, {}), "too large"},
    {"PcxTinyFileClaimingLargePicture", DecodePcxFile, PcxFile(8, 1, 16384, 16384, 16384, TBytes().Bytes({0xFF, 1})), "truncated"},
    {"PcxTwoPlanesOf8Bits", DecodePcxFile, PcxFile(8, 2, 2, 1, 2, TBytes().Repeat(4, 1)), "unsupported layout"},
    {"PcxNoPlanes", DecodePcxFile, PcxFile(1, 0, 2, 1, 2, {}), "unsupported layout"},
    {"PcxRowsShorterThanWidth", DecodePcxFile, PcxFile(8, 1, 100, 1, 10, TBytes().Repeat(100, 1)), "shorter than the picture is wide"},
    {"PcxTruncatedPixels", DecodePcxFile, ValidPcx.chopped(5), "truncated"},
    {"PcxRunPastEnd", DecodePcxFile, PcxFile(8, 1, 2, 1, 2, TBytes().Bytes({0xC5, 7})), "run goes past the end"},
    {"DcxWrongMagic", DecodeDcxFile, WithByte(Dcx(12, ValidPcx), 0, 0), "not a DCX file"},
    {"DcxTruncatedTable", DecodeDcxFile, Dcx(12).first(6), "truncated"},
    {"DcxNoPage", DecodeDcxFile, Dcx(0, ValidPcx), "no page"},
    {"DcxPageOutsideFile", DecodeDcxFile, Dcx(1000000, ValidPcx), "outside the file"},
    {"DcxPageInsideTable", DecodeDcxFile, Dcx(2, ValidPcx), "outside the file"},
    {"DcxTruncatedPage", DecodeDcxFile, Dcx(12, ValidPcx.first(60)), "cannot read the DCX picture: the file is truncated"},
    {"TgaTruncatedHeader", DecodeTgaFile, TTgaFile().operator QByteArray().first(10), "truncated"},
    {"TgaProbeOfTruncatedHeader", ProbeTgaFile, TTgaFile().operator QByteArray().first(17), "truncated"},
    {"TgaNoImageData", DecodeTgaFile, TTgaFile{.imageType = 0}, "unsupported image type 0"},
    {"TgaUnknownImageType", DecodeTgaFile, TTgaFile{.imageType = 33, .pixels = "abc"}, "unsupported image type 33"},
    {"TgaZeroWidth", DecodeTgaFile, TTgaFile{.width = 0}, "no pixels"},
    {"TgaHugeDimensions", ProbeTgaFile, TTgaFile{.width = 65535, .height = 65535}, "too large"},
    {"TgaTinyFileClaimingLargePicture", DecodeTgaFile, TTgaFile{.width = 16384, .height = 16384, .pixels = "abc"}, "truncated"},
    {"TgaTwelveBitTrueColour", DecodeTgaFile, TTgaFile{.pixelBits = 12, .pixels = "ab"}, "unsupported pixel depth 12"},
    {"TgaUnknownColourMapType", DecodeTgaFile, TTgaFile{.pixels = "abc", .colourMapType = 2}, "colour map type 2"},
    {"TgaColourMapMissing", DecodeTgaFile, TTgaFile{.imageType = 1, .pixelBits = 8, .pixels = "\x01"}, "colour map is missing"},
    {"TgaColourMapTruncated", DecodeTgaFile,
     TTgaFile{.imageType = 1, .pixelBits = 8, .colourMapType = 1, .mapLength = 200, .mapEntryBits = 24, .colourMap = "abcdef"}, "truncated"},
    {"TgaPaletteIndexOutOfRange", DecodeTgaFile,
     TTgaFile{.imageType = 1, .pixelBits = 8, .pixels = "\x05", .colourMapType = 1, .mapLength = 2, .mapEntryBits = 24, .colourMap = "abcdef"},
     "palette index is out of range"},
    {"TgaPaletteIndexBelowFirstEntry", DecodeTgaFile,
     TTgaFile{.imageType = 1, .pixelBits = 8, .pixels = "\x03", .colourMapType = 1, .mapFirst = 10, .mapLength = 2, .mapEntryBits = 24, .colourMap = "abcdef"},
     "palette index is out of range"},
    {"TgaTruncatedRawPixels", DecodeTgaFile, TTgaFile{.width = 2, .height = 2, .pixels = TBytes().Repeat(9, 1)}, "truncated"},
    {"TgaTruncatedRunLengthData", DecodeTgaFile, TTgaFile{.imageType = 10, .width = 2, .height = 2, .pixels = TBytes().Bytes({0x03, 1, 2, 3})}, "truncated"},
    {"TgaRunPastEnd", DecodeTgaFile, TTgaFile{.imageType = 10, .width = 2, .pixels = TBytes().Bytes({0x82, 1, 2, 3})}, "run goes past the end"},
    {"PsdEmptyFile", DecodePsdFile, {}, "truncated"},
    {"PsdTruncatedHeader", ProbePsdFile, TPsdFile().operator QByteArray().first(25), "truncated"},
    {"PsdWrongSignature", DecodePsdFile, WithByte(TPsdFile{.pixels = "abc"}, 0, '7'), "not a Photoshop file"},
    {"PsdLargeDocumentFormat", DecodePsdFile, WithByte(TPsdFile{.pixels = "abc"}, 5, 2), "PSB"},
    {"PsdUnknownVersion", DecodePsdFile, WithByte(TPsdFile{.pixels = "abc"}, 5, 9), "unsupported version 9"},
    {"PsdNoChannels", DecodePsdFile, TPsdFile{.channels = 0}, "channel count 0"},
    {"PsdTooManyChannels", DecodePsdFile, TPsdFile{.channels = 57}, "channel count 57"},
    {"PsdRgbWithTwoChannels", DecodePsdFile, TPsdFile{.channels = 2, .pixels = "ab"}, "three channels"},
    {"PsdCmyk", DecodePsdFile, TPsdFile{.channels = 4, .mode = 4, .pixels = "abcd"}, "unsupported colour mode CMYK at 8 bits"},
    {"PsdThirtyTwoBitSamples", DecodePsdFile, TPsdFile{.depth = 32}, "unsupported colour mode 3 at 32 bits"},
    {"PsdSixteenBitIndexed", DecodePsdFile, TPsdFile{.channels = 1, .depth = 16, .mode = 2}, "unsupported colour mode 2 at 16 bits"},
    {"PsdZeroHeight", DecodePsdFile, TPsdFile{.height = 0}, "no pixels"},
    {"PsdHugeDimensions", ProbePsdFile, TPsdFile{.width = 100000, .height = 100000}, "too large"},
    {"PsdDimensionsThatOverflow", ProbePsdFile, TPsdFile{.width = 0xFFFFFFFF, .height = 0xFFFFFFFF}, "too large"},
    {"PsdTinyFileClaimingLargePicture", DecodePsdFile, TPsdFile{.width = 16384, .height = 16384, .pixels = "abc"}, "truncated"},
    {"PsdTinyRunLengthFileClaimingLargePicture", DecodePsdFile,
     TPsdFile{.width = 16384, .height = 16384, .compression = 1, .pixels = TBytes().Repeat(64, 0)}, "truncated"},
    {"PsdSectionLengthPastEnd", DecodePsdFile, WithByte(TPsdFile{.pixels = "abc"}, 30, 0xFF), "truncated"},
    {"PsdZipCompression", DecodePsdFile, TPsdFile{.compression = 2, .pixels = "abc"}, "ZIP"},
    {"PsdUnknownCompression", DecodePsdFile, TPsdFile{.compression = 7, .pixels = "abc"}, "unknown compression 7"},
    {"PsdTruncatedRawPixels", DecodePsdFile, TPsdFile{.width = 2, .pixels = "abcde"}, "truncated"},
    {"PsdRowLengthPastEnd", DecodePsdFile, RunLengthPsd(5000, TBytes().Bytes({0xFF, 7})), "truncated"},
    {"PsdRunPastEndOfRow", DecodePsdFile, RunLengthPsd(2, TBytes().Bytes({0xFD, 7})), "run goes past the end of a row"},
    {"PsdLiteralPastEndOfRow", DecodePsdFile, RunLengthPsd(4, TBytes().Bytes({0x02, 7, 8, 9})), "run goes past the end of a row"},
    {"PsdRowShorterThanPicture", DecodePsdFile, RunLengthPsd(2, TBytes().Bytes({0x01, 7})), "truncated"},
    {"PsdIndexedWithoutColourTable", DecodePsdFile, TPsdFile{.channels = 1, .mode = 2, .pixels = "a"}, "colour table is missing"},
    {"PsdPaletteIndexOutOfRange", DecodePsdFile,
     TPsdFile{.channels = 1, .mode = 2, .colourModeData = "abcdef", .pixels = "\x05"}, "palette index is out of range"},
};

// gtest finds this overload by argument-dependent lookup in the same namespace. It prints only the
// case name in failure messages instead of dumping the struct's raw bytes.
void PrintTo(const TCorruptCase &corruptCase, std::ostream *out)
{
    *out << corruptCase.name;
}

// Holds no state; each test reads its TCorruptCase through GetParam.
class CorruptInputTest : public testing::TestWithParam<TCorruptCase> {};

TEST_P(CorruptInputTest, IsRefusedWithAMessageNamingTheFault)
{
    // Reaching FAIL means the corrupt file was accepted. An exception of any other type escapes
    // the catch and gtest reports it as a failure, so only an EPictureError counts as a refusal.
    try {
        GetParam().read(GetParam().file);
        FAIL() << "no error";
    } catch (const EPictureError &error) {
        // A substring match lets messages carry more context. For example, DcxTruncatedPage also
        // checks the "cannot read the DCX picture:" prefix put before the page's own fault.
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().messagePart));
    }
}

// Each instance is named after its case, e.g.
// Codecs/CorruptInputTest.IsRefusedWithAMessageNamingTheFault/PcxEmptyFile. gtest needs these
// names to be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Codecs, CorruptInputTest, testing::ValuesIn(CorruptCases),
                         [](const testing::TestParamInfo<TCorruptCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
