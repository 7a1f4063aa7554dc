// PostScript and EPS output: the document structure, and the picture as ghostscript renders it.

#include "CodecTestSupport.h"
#include "codecs/Codecs.h"
#include "PictureError.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::Not;

QList<QByteArray> LinesOf(const QByteArray &document)
{
    QList<QByteArray> lines = document.split('\n');
    EXPECT_TRUE(lines.last().isEmpty()) << "the document ends with a line break";
    lines.removeLast();
    return lines;
}

// A photo-like gradient with a band of one colour, so both kinds of run-length packet occur.
QImage BandedPicture(int width, int height)
{
    QImage picture = GradientPicture(width, height, false);
    for (int y = height / 3; y < 2 * height / 3; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(200, 100, 50));
    return picture;
}

class PostScriptTest : public testing::TestWithParam<bool> {
protected:
    bool Encapsulated() const { return GetParam(); }
};

TEST_P(PostScriptTest, HeaderDescribesThePicture)
{
    const QList<QByteArray> lines = LinesOf(EncodePostScript(GradientPicture(37, 23, false), Encapsulated()));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines.first(), Encapsulated() ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0");
    const qsizetype endOfComments = lines.indexOf("%%EndComments");
    ASSERT_GT(endOfComments, 0);
    const QList<QByteArray> comments = lines.first(endOfComments);
    EXPECT_THAT(comments, Contains("%%BoundingBox: 0 0 37 23"));
    EXPECT_THAT(comments, Contains("%%LanguageLevel: 2"));
    EXPECT_THAT(comments, Contains("%%Pages: 1"));
    EXPECT_EQ(lines.last(), "%%EOF");
    EXPECT_THAT(lines, Contains("showpage"));
    // An encapsulated file must not change the page it is placed on.
    const bool setsPageSize = lines.contains("<< /PageSize [37 23] >> setpagedevice");
    EXPECT_EQ(setsPageSize, !Encapsulated());
}

// Every line is short 7-bit text, and only the structure comments begin with "%".
TEST_P(PostScriptTest, IsCleanSevenBitText)
{
    const QByteArray document = EncodePostScript(BandedPicture(301, 40), Encapsulated());
    const QList<QByteArray> lines = LinesOf(document);
    qsizetype shieldedLines = 0;
    for (const QByteArray &line : lines) {
        EXPECT_LE(line.size(), 255);
        for (const char c : line)
            ASSERT_TRUE(c >= ' ' && c <= '~') << "byte " << int(c);
        if (line.startsWith('%')) {
            EXPECT_TRUE(line.startsWith("%%") || line.startsWith("%!")) << line.constData();
        }
        if (line.startsWith(" %"))
            ++shieldedLines;
    }
    // The picture is large enough that some data lines would otherwise begin with "%".
    EXPECT_GT(shieldedLines, 0);
}

TEST_P(PostScriptTest, GhostscriptRendersThePicture)
{
    if (Ghostscript().isEmpty())
        GTEST_SKIP() << "ghostscript (gs) is not installed";
    const QImage picture = BandedPicture(301, 23);
    EXPECT_TRUE(SamePicture(picture, RenderWithGhostscript(EncodePostScript(picture, Encapsulated()), Encapsulated())));
}

// A transparent, an opaque and a half-transparent pixel, as on paper.
TEST_P(PostScriptTest, GhostscriptRendersAlphaOnWhite)
{
    if (Ghostscript().isEmpty())
        GTEST_SKIP() << "ghostscript (gs) is not installed";
    const QImage picture = PictureOf(3, 1, {qRgba(10, 20, 30, 0), qRgba(10, 20, 30, 255), qRgba(255, 0, 0, 128)}, true);
    const QImage expected = PictureOf(3, 1, {qRgb(255, 255, 255), qRgb(10, 20, 30), qRgb(255, 127, 127)}, false);
    EXPECT_TRUE(SamePicture(expected, RenderWithGhostscript(EncodePostScript(picture, Encapsulated()), Encapsulated())));
}

TEST_P(PostScriptTest, RefusesAnEmptyPicture)
{
    EXPECT_THROW(EncodePostScript(QImage(), Encapsulated()), EPictureError);
}

INSTANTIATE_TEST_SUITE_P(Codecs, PostScriptTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Eps" : "Ps");
                         });

} // namespace
