/*
 * Tests turning file times and sizes into list records, and the case-blind name list.
 * FileTimeToLocalDateTime runs under several TZ values set by TScopedTimeZone, with Utc building
 * the input instant and Local the expected serial date-time. Results are 0 outside 1980 to 2107 in
 * local time, and odd seconds drop to the even second below. Further tests cover the 32-bit size
 * FileInfoOf keeps, FindFileEntry reading a real file, and TFileList's lookup and duplicates.
 */
#include "FileList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs a test under a fixed time zone and restores the previous one.
class TScopedTimeZone {
public:
    // The constructor records whether TZ was set before overwriting it, and tzset makes the C
    // library read TZ again.
    explicit TScopedTimeZone(const char *zone)
        : FWasSet(std::getenv("TZ") != nullptr), FOld(FWasSet ? std::getenv("TZ") : "")
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TScopedTimeZone()
    {
        // An unset TZ is restored by unsetting it, not by setting it to an empty string, which the
        // C library may read differently.
        if (FWasSet)
            setenv("TZ", FOld.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool FWasSet;
    std::string FOld;
};

std::time_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm reads the fields as UTC whatever TZ holds, so the instant does not depend on the zone
    // in force.
    return timegm(&t);
}

TDateTime Local(int year, int month, int day, int hour, int minute, int second)
{
    // The expected value is the date in whole days plus the time as a fraction of a day.
    return *TryEncodeDate(year, month, day) + *TryEncodeTime(hour, minute, second);
}

struct TFileTimeCase {
    const char *zone;
    std::time_t fileTime;
    TDateTime expected;
};

TEST(FileListTest, FileTimeToLocalDateTime)
{
    // The first two rows show seconds rounded down to even: 10:00:01 gives 10:00:00, while
    // 10:00:02 stays. In UTC, 1979-12-31 23:59:59, 2108-01-01 and -1 all give 0, and 2107-12-31
    // 23:59:59 gives 23:59:58. In EST5, 03:00 UTC on 1 January 1980 is 22:00 local on 31 December
    // 1979, outside the range.
    const TFileTimeCase cases[] = {
        {"UTC", Utc(2020, 6, 15, 10, 0, 1), Local(2020, 6, 15, 10, 0, 0)},
        {"UTC", Utc(2020, 6, 15, 10, 0, 2), Local(2020, 6, 15, 10, 0, 2)},
        {"UTC", Utc(1979, 12, 31, 23, 59, 59), 0},
        {"UTC", Utc(1980, 1, 1, 0, 0, 0), Local(1980, 1, 1, 0, 0, 0)},
        {"UTC", Utc(2107, 12, 31, 23, 59, 59), Local(2107, 12, 31, 23, 59, 58)},
        {"UTC", Utc(2108, 1, 1, 0, 0, 0), 0},
        {"UTC", -1, 0},
        // Central European time: the offset in force at the file's time, summer or winter.
        {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2020, 1, 15, 12, 0, 0), Local(2020, 1, 15, 13, 0, 0)},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2020, 7, 15, 12, 0, 0), Local(2020, 7, 15, 14, 0, 0)},
        // The range applies to the local time, not to UTC.
        {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(1979, 12, 31, 23, 30, 0), Local(1980, 1, 1, 0, 30, 0)},
        {"EST5", Utc(1980, 1, 1, 3, 0, 0), 0},
    };
    for (const TFileTimeCase &c : cases) {
        // The zone is destroyed at the end of each pass, so the previous TZ is back before the
        // next row sets its own.
        const TScopedTimeZone zone(c.zone);
        EXPECT_EQ(FileTimeToLocalDateTime(c.fileTime), c.expected) << c.zone << " " << c.fileTime;
    }
}

TEST(FileListTest, FileInfoKeepsTheLow32BitsOfTheSizeAsSigned)
{
    const TScopedTimeZone zone("UTC");
    // Only the low 32 bits are kept, read as two's complement: 0x80000000 becomes INT32_MIN,
    // 0xffffffff becomes -1, and 0x100000005 becomes 5.
    const std::pair<std::int64_t, std::int32_t> sizes[] = {
        {0, 0},
        {1234, 1234},
        {0x7fffffffLL, 0x7fffffff},
        {0x80000000LL, INT32_MIN},
        {0xffffffffLL, -1},
        {0x100000005LL, 5},
    };
    for (const auto &[size, expected] : sizes)
        EXPECT_EQ(FileInfoOf({"a.jpg", size, 0}).Size, expected) << size;
    // The record's Date gets the same even-second rounding.
    EXPECT_EQ(FileInfoOf({"a.jpg", 1, Utc(2020, 6, 15, 10, 0, 1)}).Date, Local(2020, 6, 15, 10, 0, 0));
}

TEST(FileListTest, FindFileEntryReadsNameSizeAndTime)
{
    QTemporaryDir folder;
    // FindFileEntry takes a std::string, so the path is built in the file system's encoding. The
    // space in the name checks that it survives.
    const std::string path = QFile::encodeName(folder.path()).toStdString() + "/Photo 1.JPG";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    // UTIME_OMIT leaves the access time unchanged, and the second element sets the modification
    // time to a known whole-second instant.
    const timespec times[2] = {{0, UTIME_OMIT}, {Utc(2021, 3, 4, 5, 6, 7), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

    const std::optional<TSearchRec> entry = FindFileEntry(path);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Name, "Photo 1.JPG");
    EXPECT_EQ(entry->Size, 5);
    EXPECT_EQ(entry->LastWriteTime, Utc(2021, 3, 4, 5, 6, 7));

    EXPECT_FALSE(FindFileEntry(path + ".gone"));
    EXPECT_FALSE(FindFileEntry(""));
    // A folder is found too, not just plain files.
    EXPECT_TRUE(FindFileEntry(QFile::encodeName(folder.path()).toStdString()));
}

TEST(FileListTest, FindFileIgnoresLetterCase)
{
    TFileList list;
    list.AddFile({"img_1.jpg", 10, 0});
    // A non-ASCII name checks that case folding covers Ä as well as ASCII letters.
    list.AddFile({"Ärger.png", 20, 0});

    const TFileInfo *found = list.FindFile("IMG_1.JPG");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Size, 10);
    ASSERT_NE(list.FindFile("ärger.PNG"), nullptr);
    EXPECT_EQ(list.FindFile("ärger.PNG")->Size, 20);
    EXPECT_EQ(list.FindFile("img_2.jpg"), nullptr);
    // Letter case is ignored, but the name must otherwise match exactly, so jpeg does not match
    // jpg.
    EXPECT_EQ(list.FindFile("img_1.jpeg"), nullptr);
}

TEST(FileListTest, AddingANamePresentKeepsTheFirstEntry)
{
    TFileList list;
    list.AddFile({"a.jpg", 1, 0});
    // A name that differs only by case from one already present is dropped, not replaced. So Count
    // stays 2 and a.jpg keeps size 1.
    list.AddFile({"A.JPG", 2, 0});
    list.AddFile({"b.jpg", 3, 0});

    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindFile("a.jpg")->Size, 1);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.FindFile("a.jpg"), nullptr);
}

} // namespace
