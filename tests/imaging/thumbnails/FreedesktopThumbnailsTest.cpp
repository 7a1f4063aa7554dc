/*
 * Checks the thumbnail cache under the user's generic cache folder in thumbnails/normal. A
 * thumbnail is stored as a PNG named by a 32-hex-digit hash of the file URI, with the URI and the
 * picture's modification time kept as PNG text chunks. WriteCachedThumbnail stores an entry and
 * ReadCachedThumbnail returns it only when the stored time equals the one asked for. MakeThumbnail
 * combines both with a recording picture source, so the tests can see when a picture was decoded
 * and when only its header was read. ReadPngText, the text-chunk reader these rely on, is tested
 * on its own.
 */
#include "FreedesktopThumbnails.h"
#include "PngText.h"
#include "TestFolder.h"
#include "ThumbnailTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The folder the tests expect thumbnails in; the expected paths hold only if CachedThumbnailPath
// builds on the same base.
QString CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/thumbnails/normal";
}

// A 128x64 green image for a 4000x2000, 24-bit picture: the last three fields describe the
// picture, not the image.
TThumbnail GreenThumbnail()
{
    QImage image(128, 64, QImage::Format_RGB32);
    image.fill(Qt::green);
    return {image, 4000, 2000, 24};
}

TEST(FreedesktopThumbnailsTest, NamedByTheMd5OfTheFileUri)
{
    // The expected name is fixed, so any change to how the URI is built or hashed breaks reading
    // other programs' entries.
    EXPECT_EQ(CachedThumbnailPath("/home/jens/photos/me.png"), CacheFolder() + "/c6ee772d9e49320e97ec29a7eb5b1697.png");
    // A space becomes %20, and a non-ASCII character is written as its UTF-8 bytes, each
    // percent-encoded.
    EXPECT_EQ(ThumbnailUri("/tmp/a b.jpg"), "file:///tmp/a%20b.jpg");
    EXPECT_EQ(ThumbnailUri(QString::fromUtf8("/tmp/\xC3\xA4.jpg")), "file:///tmp/%C3%A4.jpg");
}

TEST(FreedesktopThumbnailsTest, AWrittenThumbnailReadsBackForThatTimeOnly)
{
    TTestFolder folder;
    const QString picture = folder.AddFile("a.jpg");
    // The time is given in seconds and stored with the thumbnail; a read must pass exactly the
    // same value.
    ASSERT_TRUE(WriteCachedThumbnail(picture, 1700000000, GreenThumbnail()));

    const std::optional<TThumbnail> read = ReadCachedThumbnail(picture, 1700000000);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->image.size(), QSize(128, 64));
    EXPECT_EQ(read->image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(read->width, 4000);
    EXPECT_EQ(read->height, 2000);
    EXPECT_EQ(read->bitCount, 24);
    // One second later counts as another version of the file, so a picture changed since the write
    // finds nothing.
    EXPECT_FALSE(ReadCachedThumbnail(picture, 1700000001)) << "the file changed since";
    // b.jpg has no entry of its own, so nothing is found even with the same time.
    EXPECT_FALSE(ReadCachedThumbnail(folder.AddFile("b.jpg"), 1700000000)) << "another file";
}

TEST(FreedesktopThumbnailsTest, WrittenWholeForTheUserOnly)
{
    TTestFolder folder;
    const QString picture = folder.AddFile("a.jpg");
    ASSERT_TRUE(WriteCachedThumbnail(picture, 1, GreenThumbnail()));
    const QString cached = CachedThumbnailPath(picture);
    // No group or other read or write bit may be set on the cached file.
    EXPECT_EQ(QFileInfo(cached).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // Every file in the cache folder, hidden ones included, must be a finished thumbnail name of
    // 32 lowercase hex digits and .png, so a leftover temporary file fails here.
    const QRegularExpression thumbnailName("^[0-9a-f]{32}\\.png$");
    for (const QString &name : QDir(CacheFolder()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(thumbnailName.match(name).hasMatch()) << "left behind: " << name.toStdString();
    QFile written(cached);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QHash<QByteArray, QByteArray> texts = ReadPngText(written.readAll());
    EXPECT_EQ(texts.value("Thumb::URI"), "file://" + QFile::encodeName(picture));
    // The time is stored as decimal text: 1 becomes "1".
    EXPECT_EQ(texts.value("Thumb::MTime"), "1");
}

TEST(FreedesktopThumbnailsTest, AnotherProgramsThumbnailReadsWithoutThePictureSize)
{
    TTestFolder folder;
    const QString picture = folder.AddFile("a.jpg");
    // Stands for a thumbnail written by another program: Qt saves setText values as PNG text
    // chunks, and no picture-size fields are written.
    QImage image(100, 75, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setText("Thumb::URI", QString::fromUtf8(ThumbnailUri(picture)));
    image.setText("Thumb::MTime", "42");
    // The cache folder may not exist yet, and save fails without it.
    QDir().mkpath(CacheFolder());
    ASSERT_TRUE(image.save(CachedThumbnailPath(picture), "png"));

    const std::optional<TThumbnail> read = ReadCachedThumbnail(picture, 42);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->image.size(), QSize(100, 75));
    // Missing size and bit-count fields read as zero rather than failing the read.
    EXPECT_EQ(read->width, 0);
    EXPECT_EQ(read->bitCount, 0);
}

TEST(FreedesktopThumbnailsTest, ALargerOrDamagedFileIsNoThumbnail)
{
    TTestFolder folder;
    const QString picture = folder.AddFile("a.jpg");
    QImage large(256, 256, QImage::Format_RGB32);
    large.fill(Qt::red);
    // The writer accepts a 256x256 image, but the reader rejects it as larger than a normal
    // thumbnail.
    ASSERT_TRUE(WriteCachedThumbnail(picture, 7, {large, 256, 256, 24}));
    EXPECT_FALSE(ReadCachedThumbnail(picture, 7));

    QFile damaged(CachedThumbnailPath(picture));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Opening WriteOnly has truncated the earlier thumbnail, so only this PNG signature start and
    // junk remain, and the reader must fail on the content.
    damaged.write("\x89PNG garbage");
    damaged.close();
    EXPECT_FALSE(ReadCachedThumbnail(picture, 7));
}

TEST(PngTextTest, PlainCompressedAndInternationalTextsAreRead)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString longValue = QString(60, u'x'); // written compressed
    image.setText("Short::Key", "value");
    image.setText("Long::Key", longValue);
    image.setText("Name", QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC")); // not Latin-1: international text
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));

    const QHash<QByteArray, QByteArray> texts = ReadPngText(png);
    EXPECT_EQ(texts.value("Short::Key"), "value");
    // The compressed chunk comes back inflated, as Latin-1 bytes.
    EXPECT_EQ(texts.value("Long::Key"), longValue.toLatin1());
    // International text comes back as its UTF-8 bytes.
    EXPECT_EQ(texts.value("Name"), "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC");
    // Data that is not PNG gives an empty hash rather than an error.
    EXPECT_TRUE(ReadPngText("GIF89a").isEmpty());
    // Keeps the data only up to four bytes into the Long::Key keyword, so that chunk's stated
    // length runs past the end.
    const QHash<QByteArray, QByteArray> cut = ReadPngText(png.first(png.indexOf("Long::Key") + 4));
    EXPECT_FALSE(cut.contains("Long::Key")) << "a chunk cut short is not read";
}

// Each test gets a fresh folder and a recording source whose Made list shows decoded pictures and
// whose Described list shows pictures whose header alone was read.
class MakeThumbnailTest : public testing::Test {
protected:
    TTestFolder Folder;
    TRecordingSource Recorder;
};

TEST_F(MakeThumbnailTest, MadeOnceAndThenTakenFromTheCache)
{
    const QString picture = Folder.AddFile("a.jpg");
    // No cache entry yet, so the source makes the thumbnail and it is written to the cache.
    const TThumbnail first = MakeThumbnail(picture, Recorder.Source());
    EXPECT_TRUE(first.Readable());
    EXPECT_EQ(first.width, 4000);
    EXPECT_TRUE(QFileInfo::exists(CachedThumbnailPath(picture)));

    // Served from the cache: Made still lists the picture once and Described stays empty, since a
    // complete entry needs no header read.
    const TThumbnail second = MakeThumbnail(picture, Recorder.Source());
    EXPECT_EQ(second.image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(second.bitCount, 24);
    EXPECT_EQ(Recorder.Made(), QStringList{picture});
    EXPECT_TRUE(Recorder.Described().isEmpty());
}

TEST_F(MakeThumbnailTest, AChangedFileIsMadeAgain)
{
    const QString picture = Folder.AddFile("a.jpg");
    MakeThumbnail(picture, Recorder.Source());
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moving the modification time an hour back changes the stored time, so the entry no longer
    // matches and the picture is made again.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    MakeThumbnail(picture, Recorder.Source());
    EXPECT_EQ(Recorder.Made().size(), 2);
}

TEST_F(MakeThumbnailTest, AnotherProgramsThumbnailIsCompletedFromTheHeader)
{
    const QString picture = Folder.AddFile("a.jpg");
    QImage image(100, 75, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Zero width, height and bit count stand for an entry without picture size, as another program
    // writes it.
    ASSERT_TRUE(WriteCachedThumbnail(picture, QFileInfo(picture).lastModified().toSecsSinceEpoch(), {image, 0, 0, 0}));

    const TThumbnail thumbnail = MakeThumbnail(picture, Recorder.Source());
    EXPECT_EQ(thumbnail.image.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(thumbnail.width, 4000);
    EXPECT_EQ(thumbnail.bitCount, 24);
    EXPECT_TRUE(Recorder.Made().isEmpty()) << "the picture is not decoded";
    // Only the header is read, to fill in 4000 and 24, while the cached blue image is kept.
    EXPECT_EQ(Recorder.Described(), QStringList{picture});
}

TEST_F(MakeThumbnailTest, AnUnreadableOrMissingFileGivesNoImageAndNoCacheEntry)
{
    // The source is asked to make this file but gets no thumbnail from it.
    const QString bad = Folder.AddFile("bad.jpg", "bad");
    EXPECT_FALSE(MakeThumbnail(bad, Recorder.Source()).Readable());
    // A failed thumbnail leaves no cache entry.
    EXPECT_FALSE(QFileInfo::exists(CachedThumbnailPath(bad)));
    // A missing file never reaches the source: Made holds only bad.jpg.
    EXPECT_FALSE(MakeThumbnail(Folder.PathOf("gone.jpg"), Recorder.Source()).Readable());
    EXPECT_EQ(Recorder.Made(), QStringList{bad});
}

} // namespace
