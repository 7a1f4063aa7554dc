/*
 * Tests SetUpCatalogue, which reads an XML schema file and brings a database file into line with
 * it. On a first run it creates the file and tables; later runs add new columns in place, rebuild
 * tables whose types or sizes changed, and leave unchanged tables alone. Each test writes a schema
 * into a temporary folder through the fixture's SetUp and lets SetUpCatalogue act on the fixture's
 * TEasyDatabase. The result is then checked through a separate raw SQLite connection, so the
 * assertions see what reached the file. SQLite's schema_version is the witness that a run altered
 * nothing.
 */
#include "CatalogueSetUp.h"
#include "CatalogueTestFolder.h"
#include "EasyTable.h"
#include "TextFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using enum TFieldType;

class CatalogueSetUpTest : public testing::Test {
protected:
    // Only the file name is set here. Creating the file and connecting are left to SetUpCatalogue,
    // which a test may call several times on the same object.
    CatalogueSetUpTest() { FDatabase.SetFileName(FFileName); }

    // This overload takes a parameter, so gtest's parameterless virtual SetUp is not overridden.
    // Tests call this one themselves, often more than once with different schemas over the same
    // file.
    void SetUp(const std::string &schema)
    {
        // The schema file is rewritten on each call, so a second call with an edited schema reads
        // like the program's next run with an updated file.
        WriteBytes(FSchemaFile, schema);
        SetUpCatalogue(FDatabase, FSchemaFile);
    }

    // The message SetUpCatalogue raises for that schema, empty when it raises none.
    std::string SetUpError(const std::string &schema)
    {
        try {
            SetUp(schema);
        } catch (const EDatabaseError &e) {
            // Only EDatabaseError is turned into a message; any other exception still escapes and
            // fails the test.
            return e.what();
        }
        return "";
    }

    // Each query opens and closes its own connection, so it sees only what the engine has
    // committed. A missing row reads as "no row" and an SQL NULL as "NULL".
    std::string Query(const std::string &sql) const { return TRawDatabase(FFileName).Query(sql); }
    // SQLite raises schema_version on every schema change. An equal value before and after a run
    // therefore shows that no table was altered or rebuilt.
    std::string SchemaVersion() const { return Query("PRAGMA schema_version"); }
    std::string ColumnType(const std::string &table, const std::string &column) const
    {
        return Query("SELECT type FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'");
    }

    // Members are initialised in declaration order, so the folder exists before both paths are
    // taken from it.
    TCatalogueTestFolder FFolder;
    std::string FFileName = FFolder.Path("Images.edb");
    std::string FSchemaFile = FFolder.Path("Database.XML");
    TEasyDatabase FDatabase;
};

// Four fields of the Images table. Tests derive later versions of the schema from this text with
// ReplaceAll.
const std::string ImagesSchema = R"(<?xml version="1.0"?>
<Database>
  <Table name="Images">
    <Field name="FileName" datatype="varchar" size="255" />
    <Field name="FileSize" datatype="integer" />
    <Field name="FileDate" datatype="datetime" />
    <Field name="Rating" datatype="integer" />
  </Table>
</Database>
)";

// FileSize is 1000 plus the rating, and FileDate is the same for every record. This lets tests
// check that each value survives an alter or a rebuild.
void AddImage(TEasyDatabase &database, const std::string &name, int rating)
{
    TEasyTable images(database, "Images");
    images.Open();
    images.Append();
    images.FieldByName("FileName").SetAsString(name);
    images.FieldByName("FileSize").SetAsInteger(1000 + rating);
    images.FieldByName("FileDate").SetAsDateTime(44000.5);
    images.FieldByName("Rating").SetAsInteger(rating);
    images.Post();
}

TEST_F(CatalogueSetUpTest, AFirstRunCreatesTheFileAndTheTables)
{
    // The file does not exist yet, so this one call must create it, connect to it, and create the
    // table with each column's declared type.
    SetUp(ImagesSchema);
    EXPECT_TRUE(FDatabase.Connected());
    EXPECT_EQ(ColumnType("Images", "FileName"), "VARCHAR(255)");
    EXPECT_EQ(ColumnType("Images", "FileSize"), "INTEGER");
    EXPECT_EQ(ColumnType("Images", "FileDate"), "DATETIME");
    EXPECT_EQ(ColumnType("Images", "Rating"), "INTEGER");
    EXPECT_EQ(Query("SELECT count(*) FROM Images"), "0");
}

TEST_F(CatalogueSetUpTest, TheShippedSchemaDeclaresTheImagesTable)
{
    // /proc/self/exe names the running test program on Linux, so the shipped schema is looked for
    // beside the test executable. The assertion stops the test and prints the path when the schema
    // is absent.
    const std::string shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Database.XML";
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    SetUpCatalogue(FDatabase, shipped);
    TEasyTable images(FDatabase, "Images");
    images.Open();
    // Read back through TEasyTable, a varchar of size 255 comes out as ftString with Size 255.
    EXPECT_EQ(images.FieldByName("FileName").DataType(), ftString);
    EXPECT_EQ(images.FieldByName("FileName").Size(), 255);
    EXPECT_EQ(images.FieldByName("FileSize").DataType(), ftInteger);
    EXPECT_EQ(images.FieldByName("FileDate").DataType(), ftDateTime);
    EXPECT_EQ(images.FieldByName("Rating").DataType(), ftInteger);
}

TEST_F(CatalogueSetUpTest, ASecondRunOverAnUnchangedDatabaseChangesNothing)
{
    SetUp(ImagesSchema);
    AddImage(FDatabase, "a.jpg", 3);
    const std::string version = SchemaVersion();
    // Disconnecting between the runs makes the second SetUp start over an existing file, as on a
    // later launch of the program.
    FDatabase.SetConnected(false);

    SetUp(ImagesSchema);
    EXPECT_EQ(SchemaVersion(), version);
    EXPECT_EQ(Query("SELECT Rating FROM Images"), "3");
}

TEST_F(CatalogueSetUpTest, AFieldAddedToTheSchemaIsAddedWithEveryRecordKept)
{
    SetUp(ImagesSchema);
    AddImage(FDatabase, "a.jpg", 3);
    AddImage(FDatabase, "b.jpg", 5);
    // The root page is where SQLite keeps the table's b-tree. It stays the same only while the
    // table is altered in place rather than dropped and rebuilt.
    const std::string rootPage = Query("SELECT rootpage FROM sqlite_schema WHERE name = 'Images'");

    // The new field is inserted just before the closing tag, so it becomes the table's last field.
    const std::string schema =
        ReplaceAll(ImagesSchema, "  </Table>", "    <Field name=\"Comment\" datatype=\"nvarchar\" size=\"200\" />\n  </Table>");
    SetUp(schema);

    EXPECT_EQ(ColumnType("Images", "Comment"), "NVARCHAR(200)");
    EXPECT_EQ(Query("SELECT rootpage FROM sqlite_schema WHERE name = 'Images'"), rootPage);
    // The FileDate of 44000.5 set through SetAsDateTime reads back raw as 3801643200000 for both
    // records, so the existing values were kept as they were.
    EXPECT_EQ(Query("SELECT group_concat(FileName || '=' || Rating || '/' || FileDate, ' ') FROM Images"),
              "a.jpg=3/3801643200000 b.jpg=5/3801643200000");
}

TEST_F(CatalogueSetUpTest, ATypeOrSizeChangeRebuildsTheTableWithItsRecords)
{
    SetUp(ImagesSchema);
    AddImage(FDatabase, "a.jpg", 3);
    AddImage(FDatabase, "b.jpg", 5);

    // Two changes at once: FileName's size grows from 255 to 1000, and Rating goes from integer to
    // float.
    const std::string schema = ReplaceAll(ReplaceAll(ImagesSchema, "size=\"255\"", "size=\"1000\""),
                                          "name=\"Rating\" datatype=\"integer\"", "name=\"Rating\" datatype=\"float\"");
    SetUp(schema);

    EXPECT_EQ(ColumnType("Images", "FileName"), "VARCHAR(1000)");
    EXPECT_EQ(ColumnType("Images", "Rating"), "FLOAT");
    // The integer ratings 3 and 5 come back as 3.0 and 5.0, showing that the records were copied
    // into the rebuilt FLOAT column.
    EXPECT_EQ(Query("SELECT group_concat(FileName || '=' || Rating, ' ') FROM Images"), "a.jpg=3.0 b.jpg=5.0");
    const std::string version = SchemaVersion();
    // Running the changed schema a second time must be a no-op, so the rebuilt table has to
    // compare equal to the schema.
    SetUp(schema);
    EXPECT_EQ(SchemaVersion(), version);
}

TEST_F(CatalogueSetUpTest, AFieldRemovedFromTheSchemaStaysWithItsValues)
{
    SetUp(ImagesSchema);
    AddImage(FDatabase, "a.jpg", 4);
    // The whole Rating line is removed. The assertion guards against the replacement text not
    // matching, which would let the test pass without removing anything.
    const std::string schema = ReplaceAll(ImagesSchema, "    <Field name=\"Rating\" datatype=\"integer\" />\n", "");
    ASSERT_EQ(schema.find("Rating"), std::string::npos);
    SetUp(schema);
    // A column missing from the schema is neither dropped nor emptied.
    EXPECT_EQ(Query("SELECT Rating FROM Images"), "4");
}

TEST_F(CatalogueSetUpTest, DatatypeWordsCompareIgnoringLetterCase)
{
    // Each datatype word is written in a different letter case and paired with the field type it
    // must map to. Every field is given size 12.
    const std::pair<const char *, TFieldType> words[] = {
        {"autoinc", ftAutoInc}, {"INT", ftInteger},       {"Integer", ftInteger},   {"integer", ftInteger},
        {"VarChar", ftString},  {"DATETIME", ftDateTime}, {"date", ftDate},         {"Time", ftTime},
        {"TEXT", ftMemo},       {"image", ftGraphic},     {"Float", ftFloat},       {"BOOLEAN", ftBoolean},
        {"nVarChar", ftWideString},
    };
    // Element names are mixed case too (DATABASE, table, FIELD), so element matching is also
    // checked to ignore case.
    std::string schema = "<DATABASE><table name=\"Words\">";
    for (size_t i = 0; i < std::size(words); ++i)
        schema += "<FIELD name=\"f" + std::to_string(i) + "\" datatype=\"" + words[i].first + "\" size=\"12\" />";
    SetUp(schema + "</table></DATABASE>");

    TEasyTable table(FDatabase, "Words");
    table.Open();
    for (size_t i = 0; i < std::size(words); ++i) {
        const TField &field = table.FieldByName("f" + std::to_string(i));
        EXPECT_EQ(field.DataType(), words[i].second) << words[i].first;
        // Only types for which HasSize holds keep the size 12. All other types are expected to
        // read back with size 0, even though the schema gave 12.
        EXPECT_EQ(field.Size(), HasSize(words[i].second) ? 12 : 0) << words[i].first;
    }
}

TEST_F(CatalogueSetUpTest, AVarcharWithoutSizeGetsSizeZero)
{
    // Field a has no size attribute and b has a size that is not a plain number. Both end up as
    // VARCHAR(0).
    SetUp(R"(<Database><Table name="T"><Field name="a" datatype="varchar" /><Field name="b" datatype="varchar" size="12px" /></Table></Database>)");
    EXPECT_EQ(ColumnType("T", "a"), "VARCHAR(0)");
    EXPECT_EQ(ColumnType("T", "b"), "VARCHAR(0)");
}

TEST_F(CatalogueSetUpTest, KeysCountOnlyWhenATableIsCreated)
{
    // The key attributes are spelled TRUE and yes. Only the one on Keyed produces a primary key;
    // "yes" on Plain does not.
    SetUp(R"(<Database>
  <Table name="Keyed"><Field name="Id" datatype="autoinc" key="TRUE" /><Field name="Name" datatype="varchar" size="9" /></Table>
  <Table name="Plain"><Field name="Name" datatype="varchar" size="9" key="yes" /></Table>
</Database>)");
    EXPECT_EQ(Query("SELECT pk FROM pragma_table_info('Keyed') WHERE name = 'Id'"), "1");
    EXPECT_EQ(Query("SELECT pk FROM pragma_table_info('Plain') WHERE name = 'Name'"), "0");
    const std::string version = SchemaVersion();

    // Marking Plain's field as a key with "True" later changes nothing, because the table already
    // exists and keys are applied only when a table is created.
    SetUp(R"(<Database><Table name="Plain"><Field name="Name" datatype="varchar" size="9" key="True" /></Table></Database>)");
    EXPECT_EQ(SchemaVersion(), version);
    EXPECT_EQ(Query("SELECT pk FROM pragma_table_info('Plain') WHERE name = 'Name'"), "0");
}

TEST_F(CatalogueSetUpTest, OnlyTablesInsideTheFirstDatabaseElementCount)
{
    // Only the first top-level Database element, matched ignoring case, is read. A Table outside
    // it, a Database nested inside another element, and a second Database are all skipped, as are
    // other child elements.
    SetUp(R"(<Table name="Outside"><Field name="a" datatype="integer" /></Table>
<Other><Database><Table name="Nested"><Field name="a" datatype="integer" /></Table></Database></Other>
<database>
  <Notes name="Ignored" />
  <TABLE name="Inside"><field name="a" datatype="integer" /><Index name="b" datatype="integer" /></TABLE>
</database>
<Database><Table name="Second"><Field name="a" datatype="integer" /></Table></Database>)");
    EXPECT_EQ(Query("SELECT group_concat(name, ' ') FROM sqlite_schema WHERE type = 'table'"), "Inside");
    // Inside has a single column: the Index element beside field a added nothing.
    EXPECT_EQ(Query("SELECT count(*) FROM pragma_table_info('Inside')"), "1");
}

TEST_F(CatalogueSetUpTest, ASchemaWithoutDatabaseFailsAfterTheFileIsConnected)
{
    // An empty file, a declaration with only a comment, a wrong root element, and bytes that are
    // not XML at all.
    const std::string schemas[] = {
        "",
        "<?xml version=\"1.0\"?>\n<!-- nothing -->\n",
        "<Databases><Table name=\"A\" /></Databases>",
        "<<<>>>\x01\x02 not xml at all &&& </Database>",
    };
    for (const std::string &schema : schemas) {
        // Every case fails with the same message. Yet the database file already exists and is
        // connected by then, so the schema is read only after the file is opened.
        EXPECT_EQ(SetUpError(schema), "Can not open system database") << schema;
        EXPECT_TRUE(FDatabase.Connected());
        EXPECT_TRUE(FDatabase.DatabaseFileExists());
    }
}

TEST_F(CatalogueSetUpTest, AMissingSchemaFileFailsTheSameWay)
{
    try {
        // A schema file that does not exist fails with the same message as an unreadable one, and
        // the database file has still been created.
        SetUpCatalogue(FDatabase, FFolder.Path("Missing.XML"));
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_STREQ(e.what(), "Can not open system database");
    }
    EXPECT_TRUE(FDatabase.DatabaseFileExists());
}

TEST_F(CatalogueSetUpTest, AnUnknownDatatypeStopsAtItsTable)
{
    // Tables are handled in schema order, and the run stops at the first unknown datatype. First
    // is created, Second with its money field is not, and Third is never reached.
    EXPECT_EQ(SetUpError(R"(<Database>
  <Table name="First"><Field name="a" datatype="integer" /></Table>
  <Table name="Second"><Field name="a" datatype="integer" /><Field name="b" datatype="money" /></Table>
  <Table name="Third"><Field name="a" datatype="integer" /></Table>
</Database>)"),
              "Unknown datatype - money");
    EXPECT_EQ(Query("SELECT group_concat(name, ' ') FROM sqlite_schema WHERE type = 'table'"), "First");

    // A field with no datatype attribute reports an empty word. First keeps its single column,
    // since the failing run adds nothing to it.
    EXPECT_EQ(SetUpError(R"(<Database><Table name="First"><Field name="a" datatype="integer" /><Field name="b" /></Table></Database>)"),
              "Unknown datatype - ");
    EXPECT_EQ(Query("SELECT count(*) FROM pragma_table_info('First')"), "1");
}

} // namespace
