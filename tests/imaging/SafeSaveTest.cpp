/*
 * Checks that SavePicture leaves an existing file byte for byte, with no extra files, when saving
 * fails. The failure cases are a full disk, a read-only folder, an encoder that rejects the
 * picture, and an extension it cannot write. It also checks that replacing a file keeps its
 * permission bits. Each test works in a fresh "target" folder inside a temporary directory. The
 * full-disk case, and the read-only case when run as root, mount a 2 MB tmpfs over that folder,
 * and they skip when the mount fails. SaveError turns a thrown EPictureError into its message.
 */
#include "PictureError.h"
#include "PictureIO.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <string>

namespace {

// True only if the program ends within 30 s, without a crash, with exit code 0.
bool Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A small tmpfs mounted for one test, unmounted when the test ends.
class TSmallDisk {
public:
    // A failed mount is only recorded; the tests check Mounted() and skip.
    explicit TSmallDisk(const QString &folder) : folder_(folder)
    {
        mounted_ = Run("mount", {"-t", "tmpfs", "-o", "size=2m", "tmpfs", folder_});
    }
    // Unmounts only what was mounted. The disk is a local in the test body, so it is unmounted
    // before the fixture's temporary directory is removed.
    ~TSmallDisk()
    {
        if (mounted_)
            Run("umount", {folder_});
    }
    bool Mounted() const { return mounted_; }
    // As root, permission bits do not stop writes, so the folder is made read-only by remounting.
    bool MakeReadOnly() const { return Run("mount", {"-o", "remount,ro", folder_}); }

private:
    QString folder_;
    bool mounted_ = false;
};

// Fills the disk holding the folder up to its last few kilobytes.
void FillDisk(const QString &folder)
{
    QFile filler(folder + "/filler");
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(64 * 1024, 'x');
    // Writes 64 KiB blocks until a write or flush falls short, leaving less than a block free.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
}

// An empty string means no EPictureError was thrown.
std::string SaveError(const QImage &picture, const QString &fileName)
{
    try {
        SavePicture(picture, fileName, {});
    } catch (const EPictureError &error) {
        return error.what();
    }
    return {};
}

QStringList FilesIn(const QString &folder)
{
    // Hidden files are listed too, so a dot-named leftover would fail the file-list checks.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

class SafeSave : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = root_.filePath("target");
        QDir().mkpath(folder_);
    }

    QTemporaryDir root_;
    QString folder_;
};

TEST_F(SafeSave, FullDiskLeavesTheOriginalUntouched)
{
    TSmallDisk disk(folder_);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a 2 MB tmpfs failed (needs root): the full-disk case cannot be made here";
    const QString original = folder_ + "/photo.png";
    SavePicture(MakePhotoLike(64, 64), original, {});
    const QByteArray before = ReadFileBytes(original);
    FillDisk(folder_);
    // A 1200×1200 picture cannot fit in the space left on the disk.
    const std::string error = SaveError(MakePhotoLike(1200, 1200), original);
    EXPECT_NE(error.find("cannot save"), std::string::npos) << error;
    EXPECT_NE(error.find("photo.png"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(original), before);
    // Only the filler and the original may remain; no half-written file is left.
    EXPECT_EQ(FilesIn(folder_), QStringList({"filler", "photo.png"}));
}

TEST_F(SafeSave, ReadOnlyFolderLeavesTheOriginalUntouched)
{
    const QString original = folder_ + "/photo.jpg";
    TSmallDisk disk(folder_);
    if (geteuid() == 0) {
        if (!disk.Mounted())
            GTEST_SKIP() << "running as root, where permission bits do not stop writes, and mounting a tmpfs failed";
        SavePicture(MakePhotoLike(64, 64), original, {});
        ASSERT_TRUE(disk.MakeReadOnly());
    } else {
        SavePicture(MakePhotoLike(64, 64), original, {});
        // Without write permission on the folder, no new file can be created in it.
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray before = ReadFileBytes(original);
    const std::string error = SaveError(MakePhotoLike(80, 80), original);
    EXPECT_NE(error.find("cannot save"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(original), before);
    EXPECT_EQ(FilesIn(folder_), QStringList({"photo.jpg"}));
    // Restores write permission so the temporary directory can be removed. This runs even when an
    // EXPECT above fails.
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SafeSave, EncoderErrorLeavesTheOriginalUntouched)
{
    const QString original = folder_ + "/icon.ico";
    SavePicture(MakeWithAlpha(32, 32), original, {});
    const QByteArray before = ReadFileBytes(original);
    const std::string error = SaveError(MakePhotoLike(300, 300), original);
    // 300×300 is over the limit the message names, so the encoder fails after the original already
    // exists.
    EXPECT_NE(error.find("at most 256"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(original), before);
    EXPECT_EQ(FilesIn(folder_), QStringList({"icon.ico"}));
}

TEST_F(SafeSave, UnwritableExtensionsWriteNothing)
{
    // Includes a name with no extension at all.
    for (const char *name : {"picture.cur", "picture.wmf", "picture.nef", "picture.xyz", "picture"}) {
        EXPECT_FALSE(CanSavePicture(folder_ + "/" + name)) << name;
        EXPECT_NE(SaveError(MakePhotoLike(16, 16), folder_ + "/" + name), "") << name;
    }
    EXPECT_TRUE(FilesIn(folder_).isEmpty()) << FilesIn(folder_).join(", ").toStdString();
    // Extensions are matched regardless of case.
    EXPECT_TRUE(CanSavePicture(folder_ + "/picture.JPEG"));
}

TEST_F(SafeSave, ReplacingKeepsThePermissions)
{
    const QString original = folder_ + "/photo.jpg";
    SavePicture(MakePhotoLike(32, 32), original, {});
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(original, permissions));
    SavePicture(MakePhotoLike(48, 48), original, {});
    // Keeps the owner, group and other bits and drops the User bits, which depend on who runs the
    // test.
    const QFile::Permissions ownerGroupOther = QFile::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFile::permissions(original) & ownerGroupOther, permissions);
    // The file now holds the new 48×48 picture.
    EXPECT_EQ(LoadPicture(original).picture.size(), QSize(48, 48));
}

} // namespace
