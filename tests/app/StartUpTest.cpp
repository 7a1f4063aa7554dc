/*
 * Tests MissingLzwCodecs, which takes the readable and writable image formats and returns one
 * message per missing codec. The cases show the messages come in the order GIF reading, TIFF
 * reading, TIFF writing, and that writing GIF is not required. A last test checks the plugins
 * installed on the build machine.
 */
#include "StartUp.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QImageWriter>

namespace {

struct TCodecCase {
    const char *name;
    QList<QByteArray> readable;
    QList<QByteArray> writable;
    QStringList missingStart; // how each message begins
};

class MissingLzwCodecsTest : public testing::TestWithParam<TCodecCase> {};

TEST_P(MissingLzwCodecsTest, NamesEachMissingCodec)
{
    // Messages are compared only by how they begin, so their wording after that can change.
    const QStringList missing = MissingLzwCodecs(GetParam().readable, GetParam().writable);
    // On a count mismatch the joined messages are printed to show what came back.
    ASSERT_EQ(missing.size(), GetParam().missingStart.size()) << missing.join('|').toStdString();
    for (qsizetype i = 0; i < missing.size(); ++i)
        EXPECT_TRUE(missing[i].startsWith(GetParam().missingStart[i])) << missing[i].toStdString();
}

// Each case is named by its name field in the test output.
INSTANTIATE_TEST_SUITE_P(
    Formats, MissingLzwCodecsTest,
    testing::Values(TCodecCase{"all", {"bmp", "gif", "jpeg", "tiff"}, {"bmp", "tiff"}, {}},
                    TCodecCase{"noTiffPlugin", {"bmp", "gif", "jpeg"}, {"bmp", "jpeg"},
                               {"TIFF pictures cannot be read", "TIFF pictures cannot be written"}},
                    TCodecCase{"noGifReader", {"tiff"}, {"tiff"}, {"GIF pictures cannot be read"}},
                    TCodecCase{"none", {}, {}, {"GIF pictures", "TIFF pictures cannot be read", "TIFF pictures cannot be written"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The machine the program is built on has every codec it needs.
TEST(StartUpTest, TheInstalledImagePluginsOfferEveryLzwCodec)
{
    // Uses the formats Qt's installed image plugins report, so a machine without them fails here.
    EXPECT_EQ(MissingLzwCodecs(QImageReader::supportedImageFormats(), QImageWriter::supportedImageFormats()),
              QStringList());
}

} // namespace
