/*
 * Tests TXMLIni, a settings store over an xml file, used through IXMLIni. Keys are elements opened
 * by backslash paths that ignore the case of A to Z, values are their attributes, and lists are
 * Item children. A store loads its file when it is made and works on its tree in memory. It writes
 * the file only on UpdateFile or Save, or when Open moves it to another file. Most value
 * operations need an open key other than the root, reads of absent or unreadable values give the
 * caller's default, and a failed write leaves the file as it was.
 */
#include "XmlDocument.h"
#include "XmlDump.h"
#include "XmlIni.h"
#include "XmlNodeWrap.h"
#include "XmlTestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

class XmlIniTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // The file lies in a subfolder that does not exist until something creates it.
    const QString file = folder.filePath("Vellane/Desktop.XML");

    // Makes a store over the file; making it loads the file, or starts with an empty root when the
    // file is missing.
    TxInterfacePtr<IXMLIni> Store() const { return TxMake<TXMLIni>(file); }
    // A store over a file holding xml.
    TxInterfacePtr<IXMLIni> StoreOver(const std::string &xml) const
    {
        // The subfolder must exist before WriteBytes can place the file in it.
        QDir().mkpath(folder.filePath("Vellane"));
        WriteBytes(file, xml);
        return Store();
    }
    // The tree of the store, as its lines after the declaration and the comment line.
    static std::string Tree(const TxInterfacePtr<IXMLIni> &ini) { return Dump(NodeOf(ini->GetRoot())); }
};

TEST_F(XmlIniTest, AFirstRunReadsDefaultsAndCreatesTheFolderAndFileAtTheEnd)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    EXPECT_EQ(ini->GetFileName(), file);
    EXPECT_TRUE(ini->OpenKey("Desktop", true));
    EXPECT_EQ(ini->ReadString("Path", "/home/user/Pictures/"), "/home/user/Pictures/");
    EXPECT_EQ(ini->ReadInteger("NavigationType", 1), 1);
    EXPECT_EQ(ini->ReadInteger("Mode", 1), 1);
    EXPECT_EQ(ini->ReadString("ColorScheme", ""), "");
    EXPECT_FALSE(ini->OpenKey("SlideShow", false));
    // UpdateFile creates the missing subfolder and the file. The reads added nothing, so the file
    // holds only the empty Desktop key made by OpenKey with create set, and SlideShow, opened
    // without create, is absent.
    EXPECT_TRUE(ini->UpdateFile());
    EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n  <Desktop />\r\n");
}

TEST_F(XmlIniTest, TheSettingsFileHasOneLinePerKeyWithValuesInTheOrderFirstWritten)
{
    {
        const TxInterfacePtr<IXMLIni> ini = Store();
        ini->OpenKey("Desktop", true);
        ini->WriteString("Path", "/home/user/Pictures/");
        ini->WriteInteger("NavigationType", 1);
        ini->WriteInteger("Mode", 2);
        ini->WriteString("ColorScheme", "Office2003");
        ini->OpenKey("SlideShow", true);
        ini->WriteInteger("TimeOut", 10);
        ini->OpenKey("Desktop", true);
        // Writing NavigationType again changes it in place, so it keeps its first position among
        // the Desktop values.
        ini->WriteInteger("NavigationType", 0);
        ini->UpdateFile();
    }
    EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n"
                               "  <Desktop Path=\"/home/user/Pictures/\" NavigationType=\"0\" Mode=\"2\" ColorScheme=\"Office2003\" />\r\n"
                               "  <SlideShow TimeOut=\"10\" />\r\n");
}

TEST_F(XmlIniTest, EveryValueWrittenComesBackAfterOpeningAgain)
{
    // Text mixing multi-byte UTF-8 sequences with the xml special characters, all of which must
    // survive escaping on save and decoding on load.
    const QString unicode = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80 & <\"'>");
    {
        const TxInterfacePtr<IXMLIni> ini = Store();
        // A two-level path creates Settings and, under it, Window.
        ini->OpenKey("Settings\\Window", true);
        ini->WriteString("Title", unicode);
        ini->WriteInteger("Count", -42);
        ini->WriteBool("Visible", true);
        ini->WriteRect("Bounds", QRect(QPoint(10, 20), QPoint(300, 400)));
        ini->WritePoint("Origin", QPoint(-5, 7));
        ini->WriteEnum("View", "Thumbnails,Details,List", 2);
        // Count 0 writes every line of the list.
        ini->WriteStrings("Recent", "/a\r\n" + unicode + "\r\n/c/", 0);
        ASSERT_TRUE(ini->UpdateFile());
    }
    const TxInterfacePtr<IXMLIni> ini = Store();
    // The key is found again although the path is written in a different case.
    ASSERT_TRUE(ini->OpenKey("settings\\WINDOW", false));
    EXPECT_EQ(ini->ReadString("Title", ""), unicode);
    EXPECT_EQ(ini->ReadInteger("Count", 0), -42);
    EXPECT_TRUE(ini->ReadBool("Visible", false));
    EXPECT_EQ(ini->ReadRect("Bounds", QRect()), QRect(QPoint(10, 20), QPoint(300, 400)));
    EXPECT_EQ(ini->ReadPoint("Origin", QPoint()), QPoint(-5, 7));
    EXPECT_EQ(ini->ReadEnum("View", "Thumbnails,Details,List", 0), 2);
    EXPECT_EQ(ini->ReadStrings("Recent"), "/a\r\n" + unicode + "\r\n/c/");
    // Six, not seven: the Recent list is stored as child items, not as a value of the key.
    EXPECT_EQ(ini->ValueCount(), 6);
}

TEST_F(XmlIniTest, KeysOpenByPathIgnoringTheCaseOfAToZ)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    // Creating A\B makes both levels.
    EXPECT_TRUE(ini->OpenKey("A\\B", true));
    EXPECT_EQ(Tree(ini), "Root{A{B}}");
    EXPECT_TRUE(ini->OpenKey("a\\b", false));
    // The node b is kept so that a later relative path can be checked to reach the same node.
    const TxmlNode *b = ini->GetCurrentNode();
    EXPECT_TRUE(ini->OpenKey("Desktop", true));
    EXPECT_TRUE(ini->OpenKey("desktop", false));
    EXPECT_EQ(Tree(ini), "Root{A{B},Desktop}");

    // A path starting with "\" goes on from the open key; one without starts from the root.
    ini->OpenKey("A", false);
    EXPECT_TRUE(ini->OpenKey("\\B", false));
    EXPECT_EQ(ini->GetCurrentNode(), b);
    // B alone is looked up from the root, which has no B, so the open fails and leaves no key
    // open.
    EXPECT_FALSE(ini->OpenKey("B", false));
    EXPECT_EQ(ini->GetCurrentNode(), nullptr);
    EXPECT_TRUE(ini->OpenKey("\\A", false));  // no key open: from the root
    // An empty path opens the root itself.
    EXPECT_TRUE(ini->OpenKey("", false));
    EXPECT_EQ(ini->GetCurrentNode(), NodeOrNone(ini->GetRoot()));
}

TEST_F(XmlIniTest, TwoSiblingKeysOfOneNameAreReachedWithStartIndex)
{
    // Key and KEY are siblings whose names match once case is ignored.
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Key n=\"first\"/><Other/><KEY n=\"second\"/>");
    ASSERT_TRUE(ini->OpenKey("Key", false));
    EXPECT_EQ(ini->ReadString("n", ""), "first");
    ASSERT_TRUE(ini->OpenKey("Key", false, 0));  // after the first one's position
    EXPECT_EQ(ini->ReadString("n", ""), "second");
    // Position 2 is the last child, so no matching key follows it.
    EXPECT_FALSE(ini->OpenKey("Key", false, 2));
}

// Every value operation raises "Open key before writing" with no key open or with the root open.
TEST_F(XmlIniTest, ValuesNeedAnOpenKey)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Desktop Path=\"x\"/>");
    // Each operation is tried twice, once with the root open and once after a failed open has left
    // no key. Both tries must throw, and the final tree shows that none of them changed anything.
    const std::pair<const char *, std::function<void()>> operations[] = {
        {"ReadString", [&] { ini->ReadString("Path", ""); }},
        {"WriteString", [&] { ini->WriteString("Path", "y"); }},
        {"ReadInteger", [&] { ini->ReadInteger("Mode", 1); }},
        {"WriteInteger", [&] { ini->WriteInteger("Mode", 1); }},
        {"ReadBool", [&] { ini->ReadBool("On", false); }},
        {"WriteBool", [&] { ini->WriteBool("On", true); }},
        {"ReadRect", [&] { ini->ReadRect("R", QRect()); }},
        {"WriteRect", [&] { ini->WriteRect("R", QRect()); }},
        {"ReadPoint", [&] { ini->ReadPoint("P", QPoint()); }},
        {"WritePoint", [&] { ini->WritePoint("P", QPoint()); }},
        {"WriteEnum", [&] { ini->WriteEnum("E", "a,b", 0); }},
        {"AppendValue", [&] { ini->AppendValue("a=b"); }},
        {"ClearKey", [&] { ini->ClearKey(); }},
        {"DeleteKey", [&] { ini->DeleteKey(); }},
        {"SortKeys", [&] { ini->SortKeys("n"); }},
    };
    for (const auto &[name, operation] : operations) {
        ini->OpenKey("", false);  // the root
        EXPECT_EQ(ErrorOf(operation), "Open key before writing") << name << " with the root open";
        EXPECT_FALSE(ini->OpenKey("Missing", false));
        EXPECT_EQ(ErrorOf(operation), "Open key before writing") << name << " with no key open";
    }
    EXPECT_EQ(Tree(ini), "Root{Desktop[Path=x]}");
}

TEST_F(XmlIniTest, ListsAndChoicesWorkOnTheRootButNeedAnOpenKey)
{
    // The file holds an element named Root inside the store's own root, so opening "" and opening
    // "Root" reach different nodes.
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Root View=\"List\"/>");
    ini->OpenKey("", false);
    ini->WriteStrings("Recent", "a\nb", 0);
    // A list written with a bare LF between lines reads back joined by CR LF.
    EXPECT_EQ(ini->ReadStrings("Recent"), "a\r\nb");
    EXPECT_EQ(ini->ReadEnum("View", "Thumbnails,List", 0), 0);  // the root itself has no values
    ini->OpenKey("Root", false);
    EXPECT_EQ(ini->ReadEnum("View", "Thumbnails,List", 0), 1);
    ini->OpenKey("Missing", false);
    // With no key open, even these operations raise the same error.
    EXPECT_EQ(ErrorOf([&] { ini->ReadEnum("View", "a", 0); }), "Open key before writing");
    EXPECT_EQ(ErrorOf([&] { ini->WriteStrings("Recent", "a", 0); }), "Open key before writing");
    EXPECT_EQ(ErrorOf([&] { ini->ReadStrings("Recent"); }), "Open key before writing");
}

// One stored text, with what ReadString, ReadInteger and ReadBool should give for it.
struct TValueCase {
    const char *stored;
    QString readString;
    int readInteger;
    bool readBool;
};

// Lets gtest name a case by its stored text.
void PrintTo(const TValueCase &c, std::ostream *out)
{
    *out << "\"" << c.stored << "\"";
}

// A store over a file of its own holding one key "Key" with the value v, the key open.
class TStoreWithValue {
public:
    // Writes the file, makes a store over it and opens Key.
    explicit TStoreWithValue(const std::string &stored)
    {
        const QString file = folder.filePath("Desktop.XML");
        WriteBytes(file, "<Key v=\"" + stored + "\"/>");
        ini = TxMake<TXMLIni>(file);
        EXPECT_TRUE(ini->OpenKey("Key", false));
    }
    // Lets a test call IXMLIni methods on the object as if it were a pointer.
    IXMLIni *operator->() const { return ini.Get(); }

private:
    // The folder is declared before ini, so the store is destroyed before the folder and its file
    // are removed.
    QTemporaryDir folder;
    TxInterfacePtr<IXMLIni> ini;
};

class XmlIniValues : public testing::TestWithParam<TValueCase> {};

// Values as stored in a file, read with the defaults "default", 99 and false.
TEST_P(XmlIniValues, ReadWithTheirDefaults)
{
    const TStoreWithValue ini(GetParam().stored);
    EXPECT_EQ(ini->ReadString("v", "default"), GetParam().readString);
    EXPECT_EQ(ini->ReadInteger("v", 99), GetParam().readInteger);
    EXPECT_EQ(ini->ReadBool("v", false), GetParam().readBool);
}

// Integers accept a leading space, a minus sign and a $ for hex ($1F gives 31), but not trailing
// letters. Booleans are true for 1 and for TRUE in any case; any other text reads false here, the
// default. Empty text counts as absent and gives every default.
INSTANTIATE_TEST_SUITE_P(Texts, XmlIniValues, testing::Values(
    TValueCase{"", "default", 99, false},
    TValueCase{"12abc", "12abc", 99, false},
    TValueCase{"$1F", "$1F", 31, false},
    TValueCase{" 7", " 7", 7, false},
    TValueCase{"-3", "-3", -3, false},
    TValueCase{"1", "1", 1, true},
    TValueCase{"TRUE", "TRUE", 99, true},
    TValueCase{"tRuE", "tRuE", 99, true},
    TValueCase{"yes", "yes", 99, false},
    TValueCase{"0", "0", 0, false}));

TEST_F(XmlIniTest, AnAbsentBooleanReadsAsItsDefault)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->OpenKey("Key", true);
    EXPECT_TRUE(ini->ReadBool("absent", true));
    EXPECT_FALSE(ini->ReadBool("absent", false));
    ini->WriteBool("b", false);
    // WriteBool stores the word False, not 0.
    EXPECT_EQ(ini->ReadString("b", ""), "False");
}

TEST_F(XmlIniTest, WritingEmptyTextRemovesTheValue)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->OpenKey("Desktop", true);
    ini->WriteString("Path", "x");
    ini->WriteString("Mode", "1");
    // Empty text removes Path, leaving only Mode.
    ini->WriteString("Path", "");
    EXPECT_EQ(ini->ReadString("Path", "default"), "default");
    EXPECT_EQ(ini->ValueCount(), 1);
}

struct TRectCase {
    const char *stored;
    QRect read;
};

void PrintTo(const TRectCase &c, std::ostream *out)
{
    *out << "\"" << c.stored << "\"";
}

class XmlIniRects : public testing::TestWithParam<TRectCase> {};

// Read with the default [100,200,300,400].
TEST_P(XmlIniRects, ReadKeepingTheDefaultWhereAPartIsMissing)
{
    const TStoreWithValue ini(GetParam().stored);
    EXPECT_EQ(ini->ReadRect("v", QRect(QPoint(100, 200), QPoint(300, 400))), GetParam().read);
}

// Brackets or parentheses are optional, and spaces or tabs around the parts are skipped. An
// unreadable part keeps the matching part of the default ($10 reads 16, x keeps 100), a missing
// fourth part keeps the default's bottom, text after a fourth part spoils it, and empty text gives
// the whole default.
INSTANTIATE_TEST_SUITE_P(Texts, XmlIniRects, testing::Values(
    TRectCase{"[1,2,3,4]", QRect(QPoint(1, 2), QPoint(3, 4))},
    TRectCase{"1,2,3,4", QRect(QPoint(1, 2), QPoint(3, 4))},
    TRectCase{"( 5 ,\t6, 7 ,8 )", QRect(QPoint(5, 6), QPoint(7, 8))},
    TRectCase{"[1,2,3]", QRect(QPoint(1, 2), QPoint(300, 400))},
    TRectCase{"[1]", QRect(QPoint(100, 200), QPoint(300, 400))},
    TRectCase{"[x,2,$10,4]", QRect(QPoint(100, 2), QPoint(16, 4))},
    TRectCase{"[1,2,3,4,5]", QRect(QPoint(1, 2), QPoint(3, 400))},
    TRectCase{"[1,2,3,  000000000004]", QRect(QPoint(1, 2), QPoint(3, 0))},
    TRectCase{"", QRect(QPoint(100, 200), QPoint(300, 400))}));

TEST_F(XmlIniTest, PointsReadTheirTwoWords)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Key a=\"[3,4]\" b=\"[x,9]\" c=\"8\"/>");
    ini->OpenKey("Key", false);
    EXPECT_EQ(ini->ReadPoint("a", QPoint(1, 1)), QPoint(3, 4));
    // The unreadable x keeps the default's 1, and the single word in c sets only x.
    EXPECT_EQ(ini->ReadPoint("b", QPoint(1, 1)), QPoint(1, 9));
    EXPECT_EQ(ini->ReadPoint("c", QPoint(1, 1)), QPoint(8, 1));
    EXPECT_EQ(ini->ReadPoint("absent", QPoint(5, 6)), QPoint(5, 6));
    ini->WritePoint("d", QPoint(-1, 2));
    ini->WriteRect("e", QRect(QPoint(-1, -2), QPoint(3, 4)));
    // Points and rectangles are written in brackets, with commas and no spaces.
    EXPECT_EQ(ini->ReadString("d", ""), "[-1,2]");
    EXPECT_EQ(ini->ReadString("e", ""), "[-1,-2,3,4]");
}

TEST_F(XmlIniTest, ListsOfLinesAreItemChildren)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->OpenKey("Key", true);
    const QString five = "one\r\ntwo\nthree\rfour\r\nfive";
    // CR LF, LF and CR each end a line. With count 2, the tree holds three items, the first three
    // lines.
    ini->WriteStrings("List", five, 2);
    EXPECT_EQ(Tree(ini), "Root{Key{List{Item'one',Item'two',Item'three'}}}");
    ini->WriteStrings("List", five, 0);
    // The list name matches regardless of case, and the lines read back joined by CR LF.
    EXPECT_EQ(ini->ReadStrings("list"), "one\r\ntwo\r\nthree\r\nfour\r\nfive");
    // A count beyond the number of lines writes all five of them.
    ini->WriteStrings("List", five, 9);
    EXPECT_EQ(NodeOrNone(ini->GetCurrentKey())->Child(0).ChildCount(), 5u);
    EXPECT_EQ(ini->ReadStrings("Absent"), "");
}

TEST_F(XmlIniTest, ReadOnlyStoresWriteNothing)
{
    QDir().mkpath(folder.filePath("Vellane"));
    WriteBytes(file, "old");
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->SetReadOnly(true);
    EXPECT_TRUE(ini->GetReadOnly());
    ini->OpenKey("Desktop", true);
    ini->WriteString("Path", "new");
    // A read-only store answers false from UpdateFile, and neither UpdateFile nor Save touches the
    // file.
    EXPECT_FALSE(ini->UpdateFile());
    ini->Save();
    EXPECT_EQ(ReadBytes(file), "old");
}

TEST_F(XmlIniTest, ReleasingTheStoreWithoutUpdateFileLeavesTheFileAlone)
{
    const std::string old = "<Desktop Path=\"old\"/>";
    QDir().mkpath(folder.filePath("Vellane"));
    WriteBytes(file, old);
    {
        const TxInterfacePtr<IXMLIni> ini = Store();
        ini->OpenKey("Desktop", true);
        ini->WriteString("Path", "new");
    }
    // Releasing the store does not write its changes.
    EXPECT_EQ(ReadBytes(file), old);
}

TEST_F(XmlIniTest, UpdateFileAnswersFalseWhenTheFileCannotBeWritten)
{
    // A plain file where the subfolder should be means the folder cannot be made.
    WriteBytes(folder.filePath("Vellane"), "a file where the folder should be");
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->OpenKey("Desktop", true);
    EXPECT_FALSE(ini->UpdateFile());
    ini->Save();  // ignores the answer
    // The blocking file is left as it was.
    EXPECT_EQ(ReadBytes(folder.filePath("Vellane")), "a file where the folder should be");
}

TEST_F(XmlIniTest, AFullDiskLeavesTheSettingsFileWhole)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Desktop Path=\"old\"/>");
    ini->OpenKey("Desktop", false);
    ini->WriteString("Path", std::string(8000, 'x').c_str());
    // The 8000-byte value pushes the text over the 4096-byte limit while the limit lives, much as
    // a full disk would.
    const TFileSizeLimit limit(4096);
    EXPECT_FALSE(ini->UpdateFile());
    EXPECT_EQ(ReadBytes(file), "<Desktop Path=\"old\"/>");
    // The folder holds only the settings file, so no temporary file was left behind.
    EXPECT_EQ(QDir(folder.filePath("Vellane")).entryList(QDir::Files), QStringList{"Desktop.XML"});
}

TEST_F(XmlIniTest, AFileThatCannotBeReadFailsTheConstruction)
{
    QDir().mkpath(file);  // a folder where the file should be
    // Unlike a missing file, a directory in the file's place makes the construction throw.
    EXPECT_EQ(ErrorOf([&] { Store(); }), "Cannot open file \"" + file.toStdString() + "\". file to open is a directory");
}

TEST_F(XmlIniTest, OpeningAFileThatCannotBeReadKeepsTheStoreAsItWas)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Desktop Path=\"kept\"/>");
    ini->OpenKey("Desktop", false);
    const QString unreadable = folder.filePath("Other.XML");
    QDir().mkpath(unreadable);
    // The failed Open throws but keeps the old file name, the tree and the open key.
    EXPECT_EQ(ErrorOf([&] { ini->Open(unreadable); }),
              "Cannot open file \"" + unreadable.toStdString() + "\". file to open is a directory");
    EXPECT_EQ(ini->GetFileName(), file);
    EXPECT_EQ(ini->ReadString("Path", ""), "kept");
}

TEST_F(XmlIniTest, OpenWritesTheCurrentFileFirstAndLoadsAnother)
{
    const TxInterfacePtr<IXMLIni> ini = Store();
    ini->OpenKey("First", true);
    const QString other = folder.filePath("Other.XML");
    WriteBytes(other, "<Second/>");
    // Open first writes the current tree, including the new First key, to the old file, then loads
    // the other file and opens its root.
    ini->Open(other);
    EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n  <First />\r\n");
    EXPECT_EQ(Tree(ini), "Root{Second}");
    EXPECT_EQ(ini->GetCurrentNode(), NodeOrNone(ini->GetRoot()));
    ini->OpenKey("Second", false);
    ini->Open(other);  // the same name: written, not loaded again
    EXPECT_EQ(ini->GetCurrentNode()->Name(), "Second");
}

TEST_F(XmlIniTest, ReloadReadsTheFileAgain)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<A/>");
    ini->OpenKey("B", true);
    // Reload drops the unsaved B key and leaves the root open.
    ini->Reload();
    EXPECT_EQ(Tree(ini), "Root{A}");
    EXPECT_EQ(ini->GetCurrentNode(), NodeOrNone(ini->GetRoot()));
}

TEST_F(XmlIniTest, AnyBytesLoadAndUnreadableValuesReadAsDefaults)
{
    // Bytes that are not well-formed xml and have NUL bytes inside them.
    const char bytes[] = "\xFF\xFE<Desktop Mode=\"x\0y\" <<>/&#;\0";
    // The explicit length keeps the inner NUL bytes and drops only the array's final terminator.
    const TxInterfacePtr<IXMLIni> ini = StoreOver(std::string(bytes, sizeof bytes - 1));
    EXPECT_TRUE(ini->OpenKey("Desktop", true));
    // Whatever the loose parse makes of Mode, it does not read as an integer, so the default 1
    // comes back.
    EXPECT_EQ(ini->ReadInteger("Mode", 1), 1);
    EXPECT_EQ(ini->ReadInteger("NavigationType", 1), 1);
    // A tree loaded from such bytes can still be written out.
    EXPECT_TRUE(ini->UpdateFile());
}

TEST_F(XmlIniTest, KeysAreClearedDeletedLocatedAndSorted)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<A x=\"1\"><B/><C n=\"10\"/><C n=\"9\"/></A><D/>");
    // LocateKey follows the path ignoring case, as OpenKey does.
    EXPECT_TRUE(ini->LocateKey("a\\b"));
    EXPECT_EQ(ini->GetCurrentNode()->Name(), "B");
    EXPECT_FALSE(ini->LocateKey("A\\Missing\\Deeper"));
    EXPECT_EQ(ini->GetCurrentNode()->Name(), "A");  // the deepest key found stays open
    // SortKeys orders the open key's children by the attribute n as numbers, so 9 comes before 10;
    // B, which has no n, stays first.
    ini->SortKeys("n");
    EXPECT_EQ(Tree(ini), "Root{A[x=1]{B,C[n=9],C[n=10]},D}");
    // AppendValue takes name=value text, and the count goes from 1 to 2 although A already had x.
    ini->AppendValue("x=2");
    EXPECT_EQ(ini->ValueCount(), 2);
    ini->ClearKey();
    EXPECT_EQ(ini->ValueCount(), 0);
    ini->OpenKey("D", false);
    // Deleting the open key removes it from the tree and leaves no key open.
    ini->DeleteKey();
    EXPECT_EQ(ini->GetCurrentNode(), nullptr);
    EXPECT_EQ(ini->ValueCount(), 0);
    EXPECT_EQ(Tree(ini), "Root{A}");
    EXPECT_TRUE(ini->IsValid());
}

TEST_F(XmlIniTest, KeysOpenedByTheirValues)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<Tables><Table Name=\"Images\" Version=\"1\"/><Table Name=\"Ratings\"/></Tables>");
    // The path names the element, and the values text lists name=value pairs the key must hold,
    // compared ignoring case (ratings finds Ratings).
    EXPECT_TRUE(ini->OpenKeyWithValues("Tables\\Table", "Name=ratings", false));
    EXPECT_EQ(ini->ReadString("Name", ""), "Ratings");
    EXPECT_FALSE(ini->OpenKeyWithValues("Tables\\Table", "Name=Other", false));
    // A failed search leaves no key open.
    EXPECT_EQ(ini->GetCurrentNode(), nullptr);
    // With create set and no match, a new Table is made holding both values; the pairs are
    // separated by CR LF.
    EXPECT_TRUE(ini->OpenKeyWithValues("Tables\\Table", "Name=Other\r\nVersion=2", true));
    EXPECT_EQ(ini->ReadString("Version", ""), "2");
    // The tree below shows that a trailing backslash adds no extra level.
    EXPECT_TRUE(ini->OpenKeyWithValues("New\\Key\\", "a=1", true));
    EXPECT_FALSE(ini->OpenKeyWithValues("Missing:", "a=1", true));  // no name after the ":"
    EXPECT_EQ(ini->GetCurrentNode(), nullptr);
    EXPECT_EQ(Tree(ini), "Root{Tables{Table[Name=Images|Version=1],Table[Name=Ratings],Table[Name=Other|Version=2]},"
                         "New{Key[a=1]}}");
    // A path starting with "\" is made from where it started.
    ini->OpenKey("New", false);
    // Relative to New, both Sub and Leaf are created beneath it; NodePath gives the full backslash
    // path from the root.
    EXPECT_TRUE(ini->OpenKeyWithValues("\\Sub\\Leaf", "b=2", true));
    EXPECT_EQ(NodePath(*ini->GetCurrentNode()), "Root\\New\\Sub\\Leaf");
}

TEST_F(XmlIniTest, ExchangingKeys)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<P><A v=\"a\"><Sub/></A><X/></P><B w=\"b\"><Old/></B>");
    // Afterwards A's place in P holds a key named B with A's value and children, a bare key named
    // A ends P's children, and the root-level B with its Old child is gone. The handle returned is
    // that key named A, which is left open.
    const TNodeWrapPtr b = ini->ExchangeKeys("P\\A", "B");
    EXPECT_EQ(b->GetName(), "A");
    EXPECT_EQ(ini->GetCurrentNode(), NodeOrNone(b));
    EXPECT_EQ(Tree(ini), "Root{P{B[v=a]{Sub},X,A}}");

    // An empty second path raises the open-key error.
    EXPECT_EQ(ErrorOf([&] { ini->ExchangeKeys("P", ""); }), "Open key before writing");
    // P holds P\X, so exchanging the two raises an error.
    EXPECT_EQ(ErrorOf([&] { ini->ExchangeKeys("P\\X", "P"); }), "A key cannot be exchanged with a key that holds it");
    // A key exchanged with itself leaves the tree unchanged.
    ini->ExchangeKeys("P\\X", "P\\X");
    EXPECT_EQ(Tree(ini), "Root{P{B[v=a]{Sub},X,A}}");
}

TEST_F(XmlIniTest, HandlesOnTheStoresNodes)
{
    const TxInterfacePtr<IXMLIni> ini = StoreOver("<A><B/></A><C/>");
    // A new store starts with the root as its current key.
    EXPECT_EQ(ini->GetCurrentKey()->GetName(), "Root");
    ini->OpenKey("Missing", false);
    // After a failed open, GetOpenKey gives no handle.
    EXPECT_FALSE(ini->GetOpenKey());
    // FindChild also ignores case.
    ini->SetCurrentKey(ini->GetRoot()->FindChild("c"));
    EXPECT_EQ(ini->GetCurrentNode()->Name(), "C");
    // Setting the parent of the root's second child as the current node makes the root current.
    ini->SetCurrentNode(NodeOrNone(ini->GetRoot())->Child(1).Parent());
    EXPECT_EQ(ini->GetCurrentNode(), NodeOrNone(ini->GetRoot()));
    ini->SetCurrentKey(nullptr);
    EXPECT_EQ(ini->GetCurrentNode(), nullptr);

    // A node of the tree becomes the root; the former tree stays valid while the store lives.
    const TNodeWrapPtr a = ini->GetRoot()->FindChild("A");
    ini->OpenKey("C", false);
    // SetRoot makes A the root, while C, which belongs to the former tree, stays current.
    ini->SetRoot(a);
    EXPECT_EQ(Tree(ini), "A{B}");
    EXPECT_EQ(ini->GetCurrentNode()->Name(), "C");
    // Any error message is accepted, as long as setting a null root raises one.
    EXPECT_NE(ErrorOf([&] { ini->SetRoot(nullptr); }), "(no error)");
}

} // namespace
