// The body shared by the hand-built file tables of each format.

#include "CodecTestSupport.h"

// Decodes and then probes the same bytes. The header must match the expected picture's size and
// report the case's bitCount, which can differ from the decoded QImage's depth.
TEST_P(DecodeTest, GivesThePictureAndTheHeader)
{
    const TDecodeCase &decodeCase = GetParam();
    EXPECT_TRUE(SamePicture(decodeCase.expected, decodeCase.decode(decodeCase.file)));
    const TPictureHeader header = decodeCase.readHeader(decodeCase.file);
    EXPECT_EQ(header.width, decodeCase.expected.width());
    EXPECT_EQ(header.height, decodeCase.expected.height());
    EXPECT_EQ(header.bitCount, decodeCase.bitCount);
}

// Each format's INSTANTIATE_TEST_SUITE_P names its instances with this.
std::string DecodeCaseName(const testing::TestParamInfo<TDecodeCase> &info)
{
    return info.param.name;
}

void PrintTo(const TDecodeCase &decodeCase, std::ostream *out)
{
    *out << decodeCase.name;
}
