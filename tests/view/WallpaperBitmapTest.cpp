/*
 * Tests how a picture becomes a desktop wallpaper. WallpaperSize picks the bitmap size for a
 * screen. WriteWallpaperBitmap reads a picture file, turns it upright by its Exif orientation,
 * scales it and writes a 24-bit Windows bitmap. The image view frame's wallpaper command writes
 * that bitmap into its data folder and passes its path to the desktop tool. The pictures come from
 * Gradient, so turning and resampling can be checked from pixel colours, and each test keeps its
 * files in a temporary folder of its own.
 */
#include "WallpaperBitmap.h"

#include "ImageViewFrame.h"
#include "PictureError.h"
#include "ViewTestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// One WallpaperSize case: the picture's size, the screen's size and the bitmap size expected.
struct TSizeCase {
    QSize picture;
    QSize screen;
    QSize bitmap;
};

class WallpaperSizeTest : public testing::TestWithParam<TSizeCase> {};

TEST_P(WallpaperSizeTest, CoversTheScreenWithoutEnlarging)
{
    EXPECT_EQ(WallpaperSize(GetParam().picture, GetParam().screen), GetParam().bitmap);
}

// The cases show the rule. A picture no larger than the screen in either direction keeps its size
// (800×600, 1280×1024). Any other picture is scaled by the larger of the two screen-to-picture
// ratios, rounded, so that it covers the screen: 4000×3000 by 1024/3000 gives 1365×1024, 3000×4000
// by 1280/3000 gives 1280×1707, and 2000×500 by 1024/500 gives 4096×1024, which is larger than the
// picture itself.
INSTANTIATE_TEST_SUITE_P(Pictures, WallpaperSizeTest,
                         testing::Values(TSizeCase{{4000, 3000}, {1280, 1024}, {1365, 1024}},
                                         TSizeCase{{800, 600}, {1280, 1024}, {800, 600}},
                                         TSizeCase{{3000, 4000}, {1280, 1024}, {1280, 1707}},
                                         TSizeCase{{1280, 1024}, {1280, 1024}, {1280, 1024}},
                                         TSizeCase{{2000, 500}, {1280, 1024}, {4096, 1024}}));

// Width, height and bits per pixel from a Windows bitmap file's header.
struct TBitmapHeader {
    int width;
    int height;
    int bitCount;
};

// Reads the first 30 bytes. After the "BM" signature, the info header holds the width at offset
// 18, the height at 22 and the bits per pixel at 28, all little-endian. The absolute value of the
// height is taken because a negative height marks a bitmap stored top-down.
TBitmapHeader ReadBitmapHeader(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(30);
    EXPECT_EQ(head.left(2), "BM");
    return {qFromLittleEndian<qint32>(head.constData() + 18), std::abs(qFromLittleEndian<qint32>(head.constData() + 22)),
            qFromLittleEndian<quint16>(head.constData() + 28)};
}

class WallpaperBitmapTest : public testing::Test {
protected:
    // Each test gets a fresh temporary folder, which is removed together with the fixture.
    QTemporaryDir Folder;

    // Saves the picture under the name in the folder, in the format given by the suffix, with
    // quality 95, and returns the path.
    QString Picture(const QString &name, const QImage &picture)
    {
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(picture.save(path, nullptr, 95));
        return path;
    }
};

TEST_F(WallpaperBitmapTest, LargePictureIsShrunkToCoverTheScreen)
{
    const QString target = Folder.filePath("VellaneWallpaper.bmp");
    WriteWallpaperBitmap(Picture("large.jpg", Gradient(4000, 3000)), {1280, 1024}, target);

    const TBitmapHeader header = ReadBitmapHeader(target);
    EXPECT_EQ(header.width, 1365);
    EXPECT_EQ(header.height, 1024);
    EXPECT_EQ(header.bitCount, 24);
    const QImage bitmap(target);
    // The gradient survives the resampling: left dark, right bright in red.
    EXPECT_LT(qRed(bitmap.pixel(5, 512)), 10);
    // Column 1359 lies just inside the right edge of the 1365-pixel width.
    EXPECT_GT(qRed(bitmap.pixel(1359, 512)), 245);
}

TEST_F(WallpaperBitmapTest, TurnedPictureIsSizedUpright)
{
    // An upright 2000×3000 gradient, turned a quarter counter-clockwise, is stored as 3000×2000.
    // Tag 6 says to turn it back clockwise, so the writer must size it as 2000×3000: the scale
    // 1280/2000 gives 1280×1920.
    const QString path = Picture("turned.jpg", Gradient(2000, 3000).transformed(QTransform().rotate(-90)));
    TagOrientation(path, 6);
    const QString target = Folder.filePath("VellaneWallpaper.bmp");
    WriteWallpaperBitmap(path, {1280, 1024}, target);

    const QImage bitmap(target);
    EXPECT_EQ(bitmap.size(), QSize(1280, 1920));
    // Upright again: red rises from left to right.
    EXPECT_LT(qRed(bitmap.pixel(5, 960)), 10);
    EXPECT_GT(qRed(bitmap.pixel(1274, 960)), 245);
}

// PNG keeps every pixel exactly, and no scaling is needed here, so the bitmap must equal the
// gradient pixel for pixel.
TEST_F(WallpaperBitmapTest, PictureThatFitsTheScreenKeepsItsPixels)
{
    const QImage picture = Gradient(800, 600);
    const QString target = Folder.filePath("VellaneWallpaper.bmp");
    WriteWallpaperBitmap(Picture("fits.png", picture), {1280, 1024}, target);

    const TBitmapHeader header = ReadBitmapHeader(target);
    EXPECT_EQ(QSize(header.width, header.height), QSize(800, 600));
    EXPECT_EQ(header.bitCount, 24);
    // The bitmap holds 24-bit pixels, so it is converted to RGB32 before it is compared with the
    // RGB32 original.
    EXPECT_EQ(QImage(target).convertToFormat(QImage::Format_RGB32), picture);
}

TEST_F(WallpaperBitmapTest, ReplacesAnEarlierBitmapAndLeavesItWhenThePictureCannotBeRead)
{
    const QString target = Folder.filePath("VellaneWallpaper.bmp");
    WriteWallpaperBitmap(Picture("first.png", Gradient(300, 200)), {1280, 1024}, target);
    // The second write replaces the first bitmap entirely, as the new 400×100 size shows.
    WriteWallpaperBitmap(Picture("second.png", Gradient(400, 100)), {1280, 1024}, target);
    EXPECT_EQ(QImage(target).size(), QSize(400, 100));

    QFile broken(Folder.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // A file that is not a picture makes the writer throw EPictureError before the target changes,
    // so the earlier 400×100 bitmap is still there.
    EXPECT_THROW(WriteWallpaperBitmap(broken.fileName(), {1280, 1024}, target), EPictureError);
    EXPECT_EQ(QImage(target).size(), QSize(400, 100));
}

// The frame's command writes the bitmap into the data folder and hands exactly its path to the
// desktop's tool (here a recording stand-in for feh, with no desktop named).
TEST_F(WallpaperBitmapTest, FrameCommandHandsTheBitmapToTheDesktopTool)
{
    // A script named feh is placed in a folder put first on PATH. It writes each of its arguments,
    // each ended by a NUL byte, to the file named by GLIMMORA_TOOL_RECORD.
    const QString bin = Folder.filePath("bin");
    QDir().mkpath(bin);
    QFile feh(bin + "/feh");
    ASSERT_TRUE(feh.open(QIODevice::WriteOnly));
    feh.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$GLIMMORA_TOOL_RECORD\"\n");
    feh.close();
    feh.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ":" + savedPath);
    qputenv("GLIMMORA_TOOL_RECORD", QFile::encodeName(Folder.filePath("record")));
    // With both desktop variables cleared, no desktop is named, and in that case the command goes
    // to feh.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DESKTOP_SESSION");
    // The data folder's name holds quotes and a command substitution. The record must show the
    // path as one unaltered argument, and no file pwned may appear, so the path must not be
    // interpreted by a shell on its way.
    const QString dataFolder = Folder.filePath("it's \"data\" $(touch pwned)") + "/";
    QDir().mkpath(dataFolder);

    TImageViewFrame frame;
    frame.SetDataFolder(dataFolder);
    frame.LoadPicture(Picture("shown.png", Gradient(640, 480)));
    frame.miWallPaperClick();
    // PATH is restored right after the command, so nothing later runs the recording script.
    qputenv("PATH", savedPath);

    const QString bitmap = dataFolder + "VellaneWallpaper.bmp";
    QFile record(Folder.filePath("record"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    EXPECT_EQ(record.readAll(), QByteArray("--bg-center") + '\0' + QFile::encodeName(bitmap) + '\0');
    // The bitmap must have the size that WallpaperSize gives for the primary screen measured in
    // device pixels.
    const QSize screen = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    EXPECT_EQ(QImage(bitmap).size(), WallpaperSize({640, 480}, screen));
    EXPECT_FALSE(QFile::exists("pwned"));
}

} // namespace
