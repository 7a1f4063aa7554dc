/*
 * Tests the rating store against a real catalogue file. A rating is kept in the Images table under
 * a key made of the file name with A to Z lowered, the low 32 bits of the file size and a file
 * date in 2-second steps, so a picture keeps its rating when moved, copied with its time or
 * renamed in letter case only, and loses it when the file changes. SetPictureRating writes,
 * updates or deletes one record and tells an IRatedPictureList, FindPictureRating and
 * TRatingReader look ratings up, and MovePictureRating carries a rating to a rewritten file's new
 * key. Pictures are made with exact sizes and write times through POSIX calls, so the keys are
 * predictable.
 */
#include "CatalogueTestFolder.h"
#include "RatingStore.h"
#include "RatingTestCatalogue.h"

#include <gtest/gtest.h>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Records what the store tells the rating frame.
class TRecordingList : public IRatedPictureList {
public:
    void AddRatedPicture(const std::string &path, int rating) override { Calls.push_back("add " + path + " " + std::to_string(rating)); }
    void RemoveRatedPicture(const std::string &path) override { Calls.push_back("remove " + path); }
    // Calls in order, as "add path rating" or "remove path".
    std::vector<std::string> Calls;
};

class RatingStoreTest : public testing::Test {
protected:
    RatingStoreTest()
    {
        CreateRatingCatalogue(FDatabase, FFolder.Path("Images.edb"));
        FImages.Open();
    }

    // A picture file of that many bytes, last written at that time (seconds since 1970).
    std::string MakePicture(const std::string &relativePath, std::int64_t size = 100, std::time_t written = 1600000000)
    {
        const std::string path = FFolder.Path(relativePath);
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
        const int file = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(file, 0);
        // ftruncate gives the file exactly the size asked for, zero-filled.
        EXPECT_EQ(::ftruncate(file, size), 0);
        ::close(file);
        SetWriteTime(path, written);
        return path;
    }

    static void SetWriteTime(const std::string &path, std::time_t written)
    {
        // UTIME_OMIT leaves the access time alone, and only the modification time is set, to whole
        // seconds.
        const timespec times[2] = {{0, UTIME_OMIT}, {written, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Built from the file's current entry, so the key follows the file on disk, not what was
    // rated.
    static TPictureKey KeyOf(const std::string &path) { return PictureKey(path, FileInfoOf(*FindFileEntry(path))); }

    std::optional<int> RatingOf(const std::string &path) { return FindPictureRating(FImages, KeyOf(path)); }

    TCatalogueTestFolder FFolder;
    TEasyDatabase FDatabase;
    TEasyTable FImages{FDatabase, "Images"};
    TRecordingList FList;
};

TEST_F(RatingStoreTest, RatingTwiceKeepsOneRecordWithTheLastRating)
{
    const std::string path = MakePicture("IMG_0001.JPG");
    SetPictureRating(FImages, FList, path, 3);
    SetPictureRating(FImages, FList, path, 5);

    EXPECT_EQ(FImages.RecordCount(), 1);
    EXPECT_EQ(RatingOf(path), 5);
    // Each rating, even one replacing another, is reported as an add.
    EXPECT_EQ(FList.Calls, (std::vector<std::string>{"add " + path + " 3", "add " + path + " 5"}));
    const TRawDatabase raw(FFolder.Path("Images.edb"));
    // The stored name is lowered and the size 100 kept, and the second rating updated the record
    // in place.
    EXPECT_EQ(raw.Query("SELECT FileName || '/' || FileSize || '/' || Rating FROM Images"), "img_0001.jpg/100/5");
}

TEST_F(RatingStoreTest, NoRateDeletesTheRecordAndTellsTheList)
{
    const std::string rated = MakePicture("a.jpg");
    const std::string other = MakePicture("b.jpg");
    SetPictureRating(FImages, FList, rated, 4);
    SetPictureRating(FImages, FList, other, 2);

    // Rating 0 deletes the record.
    SetPictureRating(FImages, FList, rated, 0);
    EXPECT_EQ(RatingOf(rated), std::nullopt);
    EXPECT_EQ(RatingOf(other), 2);
    EXPECT_EQ(FList.Calls.back(), "remove " + rated);

    // -1 also counts as no rate: with nothing left to delete the list is still told, and the table
    // is left browsing.
    SetPictureRating(FImages, FList, rated, -1);
    EXPECT_EQ(FImages.RecordCount(), 1);
    EXPECT_EQ(FList.Calls.back(), "remove " + rated);
    EXPECT_EQ(FImages.State(), TDataSetState::dsBrowse);
}

TEST_F(RatingStoreTest, APathWithoutAFileChangesNothing)
{
    // Nothing is stored or reported for a missing file or an empty path, whatever the rating.
    SetPictureRating(FImages, FList, FFolder.Path("gone.jpg"), 5);
    SetPictureRating(FImages, FList, "", 5);
    SetPictureRating(FImages, FList, FFolder.Path("gone.jpg"), 0);
    EXPECT_EQ(FImages.RecordCount(), 0);
    EXPECT_TRUE(FList.Calls.empty());
}

TEST_F(RatingStoreTest, ARenameOfLetterCaseOnlyKeepsTheRating)
{
    const std::string path = MakePicture("Holiday.JPG");
    SetPictureRating(FImages, FList, path, 4);

    const std::string lower = FFolder.Path("holiday.jpg");
    ASSERT_EQ(std::rename(path.c_str(), lower.c_str()), 0);
    // Names are compared lowered, so a rename in letter case only keeps the key.
    EXPECT_EQ(RatingOf(lower), 4);

    const std::string renamed = FFolder.Path("holiday2.jpg");
    ASSERT_EQ(std::rename(lower.c_str(), renamed.c_str()), 0);
    // Any other rename changes the key.
    EXPECT_EQ(RatingOf(renamed), std::nullopt);
}

TEST_F(RatingStoreTest, AMovedPictureAndACopyWithItsTimeShareTheRating)
{
    const std::string path = MakePicture("one/IMG_7.JPG");
    SetPictureRating(FImages, FList, path, 2);
    const std::string moved = FFolder.Path("two/IMG_7.JPG");
    QDir().mkpath(QString::fromStdString(FFolder.Path("two")));
    ASSERT_EQ(std::rename(path.c_str(), moved.c_str()), 0);
    EXPECT_EQ(RatingOf(moved), 2);

    // Same name, size 100 and time as the original: another folder alone does not change the key.
    const std::string copy = MakePicture("three/IMG_7.JPG", 100, 1600000000);
    EXPECT_EQ(RatingOf(copy), 2);
    // Rating the copy updates the shared record, so the moved file sees 5 too.
    SetPictureRating(FImages, FList, copy, 5);
    EXPECT_EQ(RatingOf(moved), 5);
    EXPECT_EQ(FImages.RecordCount(), 1);
}

TEST_F(RatingStoreTest, AChangedFileShowsUnrated)
{
    const std::string path = MakePicture("a.jpg", 100);
    SetPictureRating(FImages, FList, path, 3);
    // 120 bytes instead of 100 gives a new key.
    MakePicture("a.jpg", 120);
    EXPECT_EQ(RatingOf(path), std::nullopt);
    // 1600000000 and 1600000001 fall in the same 2-second step and share a date, while 1600000002
    // starts the next.
    MakePicture("a.jpg", 100, 1600000002);
    EXPECT_EQ(RatingOf(path), std::nullopt);
    MakePicture("a.jpg", 100, 1600000001);
    EXPECT_EQ(RatingOf(path), 3) << "the same 2-second step";
}

TEST_F(RatingStoreTest, AFileOf4GiBIsKeyedByTheLow32BitsOfItsSize)
{
    // 2^32 + 10 bytes keys as 10.
    const std::string path = MakePicture("big.tif", (std::int64_t{1} << 32) + 10);
    EXPECT_EQ(KeyOf(path).FileSize, 10);
    SetPictureRating(FImages, FList, path, 1);
    EXPECT_EQ(RatingOf(path), 1);
    // A 10-byte big.tif in another folder then shares the rating.
    EXPECT_EQ(RatingOf(MakePicture("other/big.tif", 10)), 1);
}

TEST_F(RatingStoreTest, AFileWrittenBefore1980HasDateZeroAndStillRates)
{
    const std::string path = MakePicture("old.jpg", 100, 297000000); // June 1979
    // Times before 1980 store date 0, which still finds the record.
    EXPECT_EQ(KeyOf(path).FileDate, 0);
    SetPictureRating(FImages, FList, path, 3);
    ASSERT_TRUE(FImages.Locate("FileName", {std::string("old.jpg")}));
    EXPECT_EQ(FImages.FieldByName("FileDate").AsDateTime(), 0);
    EXPECT_EQ(RatingOf(path), 3);
}

TEST_F(RatingStoreTest, KeyNamesLowerOnlyAToZAndKeepBackslashesAndColons)
{
    const TFileInfo info{7, 44000.5};
    // Only A to Z are lowered, so non-ASCII letters keep their case.
    EXPECT_EQ(PictureKey("/photos/ÄRGER Über.JPG", info), (TPictureKey{"Ärger Über.jpg", 7, 44000.5}));
    // The name is what follows the last slash, so backslashes and colons stay in it.
    EXPECT_EQ(PictureKey("/photos/a\\B:C.JPG", info).FileName, "a\\b:c.jpg");
    // A path without a folder is its own name.
    EXPECT_EQ(PictureKey("NAME.PNG", info).FileName, "name.png");

    const std::string path = MakePicture("Back\\Slash:Colon.JPG");
    SetPictureRating(FImages, FList, path, 4);
    EXPECT_EQ(RatingOf(path), 4);
    ASSERT_TRUE(FImages.Locate("Rating", {std::int64_t{4}}));
    EXPECT_EQ(FImages.FieldByName("FileName").AsString(), "back\\slash:colon.jpg");
}

TEST_F(RatingStoreTest, RatingsOutliveTheConnectionAndLeaveOtherColumnsAlone)
{
    const std::string path = MakePicture("a.jpg");
    SetPictureRating(FImages, FList, path, 2);
    ASSERT_TRUE(FImages.Locate("Rating", {std::int64_t{2}}));
    // Writes another column through the table itself, which the next rating must leave alone.
    FImages.Edit();
    FImages.FieldByName("Comment").SetAsString("beach");
    FImages.Post();
    SetPictureRating(FImages, FList, path, 4);
    FImages.Close();
    // Closing, disconnecting and reopening from the file shows that the rating and the comment
    // were written to disk.
    FDatabase.SetConnected(false);

    TEasyDatabase reopened;
    reopened.SetFileName(FFolder.Path("Images.edb"));
    reopened.SetConnected(true);
    TEasyTable images(reopened, "Images");
    images.Open();
    EXPECT_EQ(FindPictureRating(images, KeyOf(path)), 4);
    EXPECT_EQ(images.FieldByName("Comment").AsString(), "beach");
}

TEST_F(RatingStoreTest, AClosedCatalogueFindsNothingAndRefusesToRate)
{
    const std::string path = MakePicture("a.jpg");
    SetPictureRating(FImages, FList, path, 2);
    FImages.Close();
    // Lookups on a closed table find nothing rather than throwing.
    EXPECT_EQ(RatingOf(path), std::nullopt);
    // A closed table throws EDatabaseError and the list is not told, so there is still only one
    // call.
    EXPECT_THROW(SetPictureRating(FImages, FList, path, 3), EDatabaseError);
    EXPECT_EQ(FList.Calls.size(), 1u);
}

// A picture saved over its own file gets a new size and time; its rating moves with it.
TEST_F(RatingStoreTest, ARewrittenFileKeepsItsRating)
{
    const std::string path = MakePicture("IMG_0002.JPG", 100, 1600000000);
    SetPictureRating(FImages, FList, path, 4);
    const TFileInfo before = FileInfoOf(*FindFileEntry(path));
    const TPictureKey oldKey = KeyOf(path);
    MakePicture("IMG_0002.JPG", 250, 1700000000);

    // before holds the size and time the rating was stored under, and the record moves to the
    // file's current key.
    MovePictureRating(FImages, path, before);
    EXPECT_EQ(RatingOf(path), 4);
    EXPECT_EQ(FindPictureRating(FImages, oldKey), std::nullopt);
    EXPECT_EQ(FImages.RecordCount(), 1);
}

TEST_F(RatingStoreTest, MovingTheRatingOfAnUnratedOrUnchangedFileChangesNothing)
{
    const std::string unrated = MakePicture("a.jpg", 100);
    const TFileInfo unratedBefore = FileInfoOf(*FindFileEntry(unrated));
    MakePicture("a.jpg", 300);
    // No record under the old key, so nothing is created.
    MovePictureRating(FImages, unrated, unratedBefore);
    EXPECT_EQ(FImages.RecordCount(), 0);

    const std::string same = MakePicture("b.jpg");
    SetPictureRating(FImages, FList, same, 2);
    // The old and new keys are equal, so the record stays as it is.
    MovePictureRating(FImages, same, FileInfoOf(*FindFileEntry(same)));
    EXPECT_EQ(RatingOf(same), 2);
    EXPECT_EQ(FImages.RecordCount(), 1);
}

// An identical copy elsewhere may already hold the file's new key: the moved rating takes its
// place, so that the key still has one record.
TEST_F(RatingStoreTest, AMovedRatingReplacesARecordOfItsNewKey)
{
    // Named c.jpg too, with the size and time the rewritten c.jpg will have, so both share one
    // key.
    const std::string copy = MakePicture("other/c.jpg", 500, 1700000000);
    SetPictureRating(FImages, FList, copy, 1);
    const std::string path = MakePicture("c.jpg", 100, 1600000000);
    SetPictureRating(FImages, FList, path, 5);
    const TFileInfo before = FileInfoOf(*FindFileEntry(path));
    MakePicture("c.jpg", 500, 1700000000);

    MovePictureRating(FImages, path, before);
    // The copy's record is replaced by the moved rating 5, and one record remains.
    EXPECT_EQ(FImages.RecordCount(), 1);
    EXPECT_EQ(RatingOf(path), 5);
    EXPECT_EQ(RatingOf(copy), 5);
}

} // namespace

TEST_F(RatingStoreTest, AReaderFindsWhatEachLookUpFinds)
{
    const std::string rated = MakePicture("rated.jpg");
    const std::string other = MakePicture("other.jpg", 200);
    const std::string unrated = MakePicture("unrated.jpg");
    SetPictureRating(FImages, FList, rated, 4);
    SetPictureRating(FImages, FList, other, 2);
    TRatingReader reader(FImages);
    EXPECT_EQ(reader.Find(KeyOf(rated)), 4);
    EXPECT_EQ(reader.Find(KeyOf(other)), 2);
    // A reader answers each key as a lookup does, including nothing for an unrated picture.
    EXPECT_EQ(reader.Find(KeyOf(unrated)), std::nullopt);
}

TEST_F(RatingStoreTest, ARatingStoredWhileAReaderLivesIsKept)
{
    const std::string path = MakePicture("late.jpg");
    {
        TRatingReader reader(FImages);
        EXPECT_EQ(reader.Find(KeyOf(path)), std::nullopt);
        // Stored while the reader is open, and on disk once the reader is gone.
        SetPictureRating(FImages, FList, path, 5);
    }
    const TRawDatabase raw(FFolder.Path("Images.edb"));
    EXPECT_EQ(raw.Query("SELECT Rating FROM Images"), "5");
}

TEST_F(RatingStoreTest, AReaderInsideAWriteTransactionLeavesItToItsOwner)
{
    const std::string path = MakePicture("inside.jpg");
    TTransaction writing(FDatabase);
    SetPictureRating(FImages, FList, path, 3);
    {
        TRatingReader reader(FImages);
        // Inside an open write transaction the reader sees the uncommitted rating and leaves
        // committing to that transaction.
        EXPECT_EQ(reader.Find(KeyOf(path)), 3);
    }
    writing.Commit();
    const TRawDatabase raw(FFolder.Path("Images.edb"));
    EXPECT_EQ(raw.Query("SELECT Rating FROM Images"), "3");
}

TEST_F(RatingStoreTest, AReaderOfAClosedCatalogueFindsNothing)
{
    const std::string path = MakePicture("closed.jpg");
    SetPictureRating(FImages, FList, path, 3);
    FImages.Close();
    TRatingReader reader(FImages);
    // A reader of a closed table finds nothing, as FindPictureRating does.
    EXPECT_EQ(reader.Find(KeyOf(path)), std::nullopt);
}
