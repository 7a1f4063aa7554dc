/*
 * Tests TEasyDatabase and TEasyTable, the engine layer over an SQLite file. It covers creating and
 * connecting files, creating tables from field and index definitions, and reading column types
 * back. It also covers locating, editing and deleting records, transactions, and restructuring a
 * table either in place or by rebuilding it. Each test works on a file in its own temporary folder
 * and checks results through TRawDatabase, an independent connection, so assertions see committed
 * data rather than engine state. The last fixture covers files the engine cannot use: one that is
 * not a database, one that is write-protected, and one locked by another connection.
 */
#include "CatalogueTestFolder.h"
#include "EasyTable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using enum TFieldType;

class EasyTableTest : public testing::Test {
protected:
    // Only the file name is set. Tests then choose between CreateDatabase, which makes the file,
    // and SetConnected, which must never make one.
    EasyTableTest() { FDatabase.SetFileName(FFileName); }

    // The table "Images" with a text, an integer and a date-time field.
    void CreateImages()
    {
        // CreateDatabase also connects, so the table can be created right after it.
        FDatabase.CreateDatabase();
        // This table object is discarded after CreateTable; each test opens its own TEasyTable on
        // Images.
        TEasyTable table(FDatabase, "Images");
        table.FieldDefs().AddFieldDef("FileName", ftString, 255);
        table.FieldDefs().AddFieldDef("FileSize", ftInteger);
        table.FieldDefs().AddFieldDef("FileDate", ftDateTime);
        table.CreateTable();
    }

    static void AppendImage(TEasyTable &table, const std::string &name, int size, TDateTime date)
    {
        // The fields are set between Append and Post, and Post writes the record.
        table.Append();
        table.FieldByName("FileName").SetAsString(name);
        table.FieldByName("FileSize").SetAsInteger(size);
        table.FieldByName("FileDate").SetAsDateTime(date);
        table.Post();
    }

    // Read through a separate connection. An equal root page before and after a restructure means
    // the table was altered in place; a different one means it was rebuilt.
    std::string RootPage(const std::string &table) const
    {
        return TRawDatabase(FFileName).Query("SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'");
    }

    // Declaration order matters: the folder must exist before the path is taken from it.
    TCatalogueTestFolder FFolder;
    std::string FFileName = FFolder.Path("Images.edb");
    TEasyDatabase FDatabase;
};

TEST_F(EasyTableTest, CreateDatabaseMakesAConnectedWalFile)
{
    EXPECT_FALSE(FDatabase.DatabaseFileExists());
    FDatabase.CreateDatabase();
    EXPECT_TRUE(FDatabase.DatabaseFileExists());
    EXPECT_TRUE(FDatabase.Connected());
    // WAL mode is stored in the file itself, so a second connection reads it back.
    EXPECT_EQ(TRawDatabase(FFileName).Query("PRAGMA journal_mode"), "wal");

    // Changing the file name drops the connection to the previous file.
    FDatabase.SetFileName(FFolder.Path("Other.edb"));
    EXPECT_FALSE(FDatabase.Connected());
}

TEST_F(EasyTableTest, ConnectingNeverCreatesAFile)
{
    // Connecting to a file that does not exist must fail without creating it. An empty file name
    // fails as well.
    EXPECT_THROW(FDatabase.SetConnected(true), EDatabaseError);
    EXPECT_FALSE(FDatabase.DatabaseFileExists());
    FDatabase.SetFileName("");
    EXPECT_THROW(FDatabase.SetConnected(true), EDatabaseError);
}

TEST_F(EasyTableTest, FieldTypesReadBackAsCreated)
{
    // One definition of each field type. Sizes are given only for the text types, plus one text
    // field of size 0.
    const TFieldDef defs[] = {
        {"Id", ftAutoInc, 0},       {"Count", ftInteger, 0}, {"Name", ftString, 255},  {"Stamp", ftDateTime, 0},
        {"Day", ftDate, 0},         {"Clock", ftTime, 0},    {"Note", ftMemo, 0},      {"Picture", ftGraphic, 0},
        {"Ratio", ftFloat, 0},      {"Flag", ftBoolean, 0},  {"Wide", ftWideString, 40}, {"Empty", ftString, 0},
    };
    FDatabase.CreateDatabase();
    TEasyTable table(FDatabase, "AllTypes");
    for (const TFieldDef &def : defs)
        table.FieldDefs().AddFieldDef(def.Name, def.DataType, def.Size);
    // A primary key on Id, the autoinc field.
    table.IndexDefs().Add("pk", "Id", TIndexOption::ixPrimary);
    table.CreateTable();

    // A second TEasyDatabase on the same file, so types are read from the file and not from
    // definitions held by the first object.
    TEasyDatabase reopened;
    reopened.SetFileName(FFileName);
    reopened.SetConnected(true);
    // The name is given in lower case, so the table must be found ignoring letter case.
    TEasyTable check(reopened, "alltypes");
    ASSERT_TRUE(check.Exists());
    check.Open();
    for (const TFieldDef &def : defs) {
        const TField *field = check.FindField(def.Name);
        ASSERT_NE(field, nullptr) << def.Name;
        EXPECT_EQ(field->DataType(), def.DataType) << def.Name;
        EXPECT_EQ(field->Size(), def.Size) << def.Name;
        // The definitions read from the opened table must equal those the fields were created
        // with.
        EXPECT_EQ(*check.RestructureFieldDefs().Find(def.Name), def);
    }
    // An ftString of size 255 is declared in the file as VARCHAR(255).
    EXPECT_EQ(TRawDatabase(FFileName).Query("SELECT type FROM pragma_table_info('AllTypes') WHERE name = 'Name'"), "VARCHAR(255)");
}

TEST_F(EasyTableTest, DeclaredTypesOfOtherProgramsAreUnknown)
{
    // Only exact declared types are recognised. varchar(12) gives a string of size 12, and INTEGER
    // gives an integer, or autoinc when the third argument is true. REAL, INTEGER with a size, a
    // non-numeric size and an empty type all read as ftUnknown.
    EXPECT_EQ(FieldDefOfColumn("a", "varchar(12)", false), (TFieldDef{"a", ftString, 12}));
    EXPECT_EQ(FieldDefOfColumn("a", "INTEGER", false).DataType, ftInteger);
    EXPECT_EQ(FieldDefOfColumn("a", "INTEGER", true).DataType, ftAutoInc);
    EXPECT_EQ(FieldDefOfColumn("a", "REAL", false).DataType, ftUnknown);
    EXPECT_EQ(FieldDefOfColumn("a", "INTEGER(4)", false).DataType, ftUnknown);
    EXPECT_EQ(FieldDefOfColumn("a", "VARCHAR(x)", false).DataType, ftUnknown);
    EXPECT_EQ(FieldDefOfColumn("a", "", false).DataType, ftUnknown);
}

TEST_F(EasyTableTest, LocateComparesWholeValuesExactly)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    // The date part and the time part add up to one date-time value.
    const TDateTime date = *TryEncodeDate(2021, 3, 4) + *TryEncodeTime(5, 6, 8);
    // Two records that differ only in the letter case of the file name.
    AppendImage(table, "img.jpg", -5, date);
    AppendImage(table, "IMG.jpg", -5, date);

    const std::string key = "FileName;FileSize;FileDate";
    // The key lists three fields separated by semicolons. The values follow in the same order,
    // each of the type its field holds.
    ASSERT_TRUE(table.Locate(key, {std::string("IMG.jpg"), std::int64_t{-5}, date}));
    EXPECT_EQ(table.FieldByName("FileName").AsString(), "IMG.jpg");
    EXPECT_EQ(table.FieldByName("FileSize").AsInteger(), -5);
    EXPECT_EQ(table.FieldByName("FileDate").AsDateTime(), date);

    // Each of these misses in one field only: letter case, a prefix of the name, the sign of the
    // size, or a date moved by 2.0 / 86400.
    EXPECT_FALSE(table.Locate(key, {std::string("img.JPG"), std::int64_t{-5}, date}));
    EXPECT_FALSE(table.Locate(key, {std::string("img"), std::int64_t{-5}, date}));
    EXPECT_FALSE(table.Locate(key, {std::string("img.jpg"), std::int64_t{5}, date}));
    EXPECT_FALSE(table.Locate(key, {std::string("img.jpg"), std::int64_t{-5}, date + 2.0 / 86400}));
    // After the misses, the exact lowercase record is still found and becomes current.
    EXPECT_TRUE(table.Locate(key, {std::string("img.jpg"), std::int64_t{-5}, date}));
    EXPECT_EQ(table.FieldByName("FileName").AsString(), "img.jpg");

    // An unknown field name, and a value count that differs from the field count, both raise
    // EDatabaseError.
    EXPECT_THROW(table.Locate("FileName;Nothing", {std::string("a"), std::int64_t{1}}), EDatabaseError);
    EXPECT_THROW(table.Locate(key, {std::string("a")}), EDatabaseError);
}

TEST_F(EasyTableTest, LocateReadsTheRecordFromAnIndexOverItsFields)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    // Rating is added first, so the lookup index checked below must also carry a field outside the
    // key.
    table.RestructureFieldDefs().AddFieldDef("Rating", ftInteger);
    table.RestructureTable();
    table.Open();
    AppendImage(table, "a.jpg", 1, 0);
    table.Locate("FileName;FileSize;FileDate", {std::string("a.jpg"), std::int64_t{1}, 0.0});

    const TRawDatabase raw(FFileName);
    // The index holds the three key fields followed by every other field, here Rating, so the
    // lookup needs nothing from the table itself.
    EXPECT_EQ(raw.Query("SELECT group_concat(name, ';') FROM pragma_index_info('Images_by_FileName_FileSize_FileDate')"),
              "FileName;FileSize;FileDate;Rating");
    // Column 3 of EXPLAIN QUERY PLAN is the detail text. The plan must use this index as a
    // covering index, with equality on all three key fields.
    const std::string plan = raw.Query("EXPLAIN QUERY PLAN SELECT rowid, * FROM Images WHERE FileName IS 'a' AND FileSize IS 1 "
                                       "AND FileDate IS 0",
                                       3);
    EXPECT_NE(plan.find("COVERING INDEX Images_by_FileName_FileSize_FileDate (FileName=? AND FileSize=? AND FileDate=?)"),
              std::string::npos)
        << plan;
}

TEST_F(EasyTableTest, WritesAreCommittedWhenTheCallReturns)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    AppendImage(table, "a.jpg", 1, 44000.5);
    const TRawDatabase raw(FFileName);
    // The raw connection sees the record as soon as Post returns, with no explicit commit.
    EXPECT_EQ(raw.Query("SELECT FileName || '/' || FileSize || '/' || FileDate FROM Images"), "a.jpg/1/3801643200000");

    ASSERT_TRUE(table.Locate("FileName", {std::string("a.jpg")}));
    table.Edit();
    table.FieldByName("FileSize").SetAsInteger(7);
    table.Post();
    // Post returns the table to browse state.
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(raw.Query("SELECT FileSize FROM Images"), "7");

    // Delete removes the record located above, both from the file and from the table's own count.
    table.Delete();
    EXPECT_EQ(raw.Query("SELECT count(*) FROM Images"), "0");
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST_F(EasyTableTest, ATransactionLeftWithoutCommitRollsBack)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    {
        // The transaction is destroyed without Commit, so both appends are rolled back.
        TTransaction transaction(FDatabase);
        AppendImage(table, "a.jpg", 1, 0);
        AppendImage(table, "b.jpg", 2, 0);
    }
    EXPECT_EQ(table.RecordCount(), 0);
    {
        // With Commit, the append stays.
        TTransaction transaction(FDatabase);
        AppendImage(table, "a.jpg", 1, 0);
        transaction.Commit();
    }
    EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(EasyTableTest, DataSetStatesAreEnforced)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    // Locate on a table not yet opened fails. After Open on the empty table, Edit, Delete and Post
    // fail in browse state, and so does setting a field outside Edit or Append.
    EXPECT_THROW(table.Locate("FileName", {std::string("a")}), EDatabaseError);
    table.Open();
    EXPECT_THROW(table.Edit(), EDatabaseError);
    EXPECT_THROW(table.Delete(), EDatabaseError);
    EXPECT_THROW(table.Post(), EDatabaseError);
    EXPECT_THROW(table.FieldByName("FileName").SetAsString("a"), EDatabaseError);
    // FieldByName raises for an unknown name, while FindField returns null.
    EXPECT_THROW(table.FieldByName("Nothing"), EDatabaseError);
    EXPECT_EQ(table.FindField("Nothing"), nullptr);

    TEasyTable missing(FDatabase, "Missing");
    EXPECT_FALSE(missing.Exists());
    // Opening a table that is not in the file fails instead of creating it.
    EXPECT_THROW(missing.Open(), EDatabaseError);
}

TEST_F(EasyTableTest, NamesFromOutsideStayNames)
{
    FDatabase.CreateDatabase();
    // The names contain quotes, semicolons and SQL text. All of it must stay a literal name or
    // value, leaving one field and one record.
    const std::string tableName = "Ima\"ges; DROP TABLE x";
    const std::string fieldName = "a\" TEXT, \"b\" INTEGER) --";
    TEasyTable table(FDatabase, tableName);
    table.FieldDefs().AddFieldDef(fieldName, ftString, 10);
    table.CreateTable();
    table.Open();
    table.Append();
    table.FieldByName(fieldName).SetAsString("'; DELETE FROM x; --");
    table.Post();
    ASSERT_TRUE(table.Locate(fieldName, {std::string("'; DELETE FROM x; --")}));
    EXPECT_EQ(table.RecordCount(), 1);
    // The string constructor with length 3 keeps the embedded zero byte, and a table name
    // containing it is refused.
    EXPECT_THROW(TEasyTable(FDatabase, std::string("a\0b", 3)).CreateTable(), EDatabaseError);
}

TEST_F(EasyTableTest, AddingFieldsAltersTheTableInPlace)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    AppendImage(table, "a.jpg", 1, 44000.5);
    AppendImage(table, "b.jpg", 2, 44001);
    // A Locate first, so the table is altered while it carries its lookup index.
    table.Locate("FileName;FileSize;FileDate", {std::string("a.jpg"), std::int64_t{1}, 44000.5});
    const std::string rootPage = RootPage("Images");

    table.RestructureFieldDefs().AddFieldDef("Rating", ftInteger);
    table.RestructureFieldDefs().AddFieldDef("Comment", ftString, 80);
    table.RestructureTable();

    // Same root page, so the new fields were added in place.
    EXPECT_EQ(RootPage("Images"), rootPage);
    table.Open();
    EXPECT_EQ(table.FindField("Comment")->Size(), 80);
    EXPECT_EQ(table.RecordCount(), 2);
    ASSERT_TRUE(table.Locate("FileName;FileSize;FileDate", {std::string("a.jpg"), std::int64_t{1}, 44000.5}));
    // Existing records hold null in a new field, which reads as 0 through AsInteger.
    EXPECT_TRUE(table.FieldByName("Rating").IsNull());
    EXPECT_EQ(table.FieldByName("Rating").AsInteger(), 0);
}

TEST_F(EasyTableTest, ChangingATypeRebuildsWithEveryRecordAndIndex)
{
    FDatabase.CreateDatabase();
    {
        TEasyTable table(FDatabase, "Images");
        table.FieldDefs().AddFieldDef("FileName", ftString, 10);
        table.FieldDefs().AddFieldDef("Rating", ftInteger);
        // FileName is the primary key, which the rebuild must keep.
        table.IndexDefs().Add("pk", "FileName", TIndexOption::ixPrimary);
        table.CreateTable();
    }
    TEasyTable table(FDatabase, "Images");
    table.Open();
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        table.Append();
        table.FieldByName("FileName").SetAsString(name);
        table.FieldByName("Rating").SetAsInteger(name[0] - 'a' + 3);
        table.Post();
    }
    // Locating by Rating is why an index named Images_by_Rating is expected to survive the
    // rebuild.
    table.Locate("Rating", {std::int64_t{4}});
    const std::string rootPage = RootPage("Images");

    // A size change and a type change, which force a rebuild instead of an alter.
    table.RestructureFieldDefs().Find("FileName")->Size = 255;
    table.RestructureFieldDefs().Find("Rating")->DataType = ftFloat;
    table.RestructureTable();

    // A new root page shows that the table was rebuilt.
    EXPECT_NE(RootPage("Images"), rootPage);
    table.Open();
    EXPECT_EQ(table.FindField("FileName")->Size(), 255);
    EXPECT_EQ(table.FindField("Rating")->DataType(), ftFloat);
    EXPECT_EQ(table.RecordCount(), 3);
    // Ratings were name[0] - 'a' + 3, so a=3, b=4, c=5. Now stored as float, 4.0 still finds
    // b.jpg.
    ASSERT_TRUE(table.Locate("Rating", {4.0}));
    EXPECT_EQ(table.FieldByName("FileName").AsString(), "b.jpg");

    const TRawDatabase raw(FFileName);
    EXPECT_EQ(raw.Query("SELECT count(*) FROM sqlite_schema WHERE name = 'Images_by_Rating'"), "1");
    EXPECT_EQ(raw.Query("SELECT pk FROM pragma_table_info('Images') WHERE name = 'FileName'"), "1");
    // No table or index whose name contains "restructure" is left behind.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM sqlite_schema WHERE name LIKE '%restructure%'"), "0");
    // Inserting a second a.jpg from outside hits the primary key, so the key was kept through the
    // rebuild.
    EXPECT_EQ(raw.Exec("INSERT INTO Images (FileName) VALUES ('a.jpg')"), SQLITE_CONSTRAINT);
}

TEST_F(EasyTableTest, AFailedRebuildLeavesTheTableAsItWas)
{
    CreateImages();
    TEasyTable table(FDatabase, "Images");
    table.Open();
    AppendImage(table, "a.jpg", 1, 0);
    // The type change forces a rebuild, and the ftUnknown field makes that rebuild fail.
    table.RestructureFieldDefs().Find("FileSize")->DataType = ftFloat;
    table.RestructureFieldDefs().AddFieldDef("Broken", ftUnknown);
    EXPECT_THROW(table.RestructureTable(), EDatabaseError);

    // After the failure, the old type, the absent new field and the record are all as before.
    table.Open();
    EXPECT_EQ(table.FindField("FileSize")->DataType(), ftInteger);
    EXPECT_EQ(table.FindField("Broken"), nullptr);
    EXPECT_EQ(table.RecordCount(), 1);
}

// A separate fixture name for the same set-up, grouping the tests on files the engine cannot use.
class EasyDatabaseBadFileTest : public EasyTableTest {};

TEST_F(EasyDatabaseBadFileTest, ANonDatabaseFileIsReportedAndLeftAlone)
{
    // The exact bytes are kept so the test can show afterwards that the file was not touched.
    const std::string bytes = "These are not the bytes of a database.\n" + std::string(5000, 'x');
    WriteBytes(FFileName, bytes);
    try {
        FDatabase.SetConnected(true);
        FAIL() << "connected to a text file";
    } catch (const EDatabaseError &e) {
        EXPECT_STREQ(e.what(), "file is not a database");
    }
    // CreateDatabase over an existing non-database file also fails instead of overwriting it.
    EXPECT_THROW(FDatabase.CreateDatabase(), EDatabaseError);
    EXPECT_EQ(ReadBytes(FFileName), bytes);
}

TEST_F(EasyDatabaseBadFileTest, AWriteProtectedFileIsReportedAndLeftAlone)
{
    CreateImages();
    FDatabase.SetConnected(false);
    const std::string bytes = ReadBytes(FFileName);
    // 0444 makes the file read-only for everyone. Connecting then fails with SQLite's read-only
    // message and leaves the bytes unchanged.
    ASSERT_EQ(chmod(FFileName.c_str(), 0444), 0);
    try {
        FDatabase.SetConnected(true);
        FAIL() << "connected to a write-protected file";
    } catch (const EDatabaseError &e) {
        EXPECT_STREQ(e.what(), "attempt to write a readonly database");
    }
    EXPECT_EQ(ReadBytes(FFileName), bytes);
}

TEST_F(EasyDatabaseBadFileTest, AFileLockedByAnotherConnectionIsReported)
{
    CreateImages();
    FDatabase.SetConnected(false);
    const TRawDatabase other(FFileName);
    // The other connection takes an exclusive lock and holds it by leaving its transaction open
    // while the object lives.
    ASSERT_EQ(other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO Images (FileName) VALUES ('x')"), SQLITE_OK);
    try {
        FDatabase.SetConnected(true);
        FAIL() << "connected to a locked file";
    } catch (const EDatabaseError &e) {
        // SQLite's busy message reaches the caller as the error text.
        EXPECT_STREQ(e.what(), "database is locked");
    }
}

} // namespace
