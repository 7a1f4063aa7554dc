/*
 * Tests the free functions that read and change TxmlNode trees, mostly by comparing Dump output.
 * They cover child access, insertion, deletion and moving by index, name paths, and attribute
 * lookup whose names ignore case beyond ASCII. They also cover the typed attribute forms for
 * integers, date-times, sets and choices, searching, sorting, merging and assigning between trees,
 * and behaviour on a chain a million levels deep. Parsed trees come from Tree, which hands back
 * the implicit Root.
 */
#include "XmlDocument.h"
#include "XmlDump.h"
#include "XmlParser.h"
#include "XmlTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace {

std::unique_ptr<TxmlNode> Tree(std::string_view xml)
{
    // Each result is owned by the caller and has the implicit Root at its top.
    return ParseXml(xml);
}

TEST(XmlTreeTest, ChildAccess)
{
    auto root = Tree("<a/><b/><A/>");
    EXPECT_EQ(ChildCount(*root), 3);
    EXPECT_EQ(GetChild(*root, 1)->Name(), "b");
    // An index past the end gives null, while a negative index throws.
    EXPECT_EQ(GetChild(*root, 3), nullptr);
    EXPECT_THROW(GetChild(*root, -1), EListError);
    // An empty name matches the node itself, not a child.
    EXPECT_EQ(FindChild(*root, ""), root.get());
    EXPECT_EQ(FindChild(*root, "B"), GetChild(*root, 1));
    EXPECT_EQ(FindChild(*root, "c"), nullptr);

    int index = -1;
    EXPECT_EQ(FindNextChild(*root, "a", index), GetChild(*root, 0));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(FindNextChild(*root, "a", index), GetChild(*root, 2));
    EXPECT_EQ(index, 2);
    // When no later match exists, the index stays on the last hit, 2.
    EXPECT_EQ(FindNextChild(*root, "a", index), nullptr);
    EXPECT_EQ(index, 2);
}

TEST(XmlTreeTest, AddingInsertingAndDeleting)
{
    auto root = Tree("<a/><b/>");
    TxmlNode &added = AddChild(*root);
    EXPECT_EQ(&added, GetChild(*root, 2));
    AddNamedChild(*root, "c");
    // The list is now a, b, an unnamed node and c, four entries. Index 0 puts first at the front,
    // and index 5 then equals the count of five, so last is appended.
    InsertChild(*root, 0).SetName("first");
    InsertChild(*root, 5).SetName("last");
    EXPECT_EQ(Dump(*root), "Root{first,a,b,,c,last}");
    // Index 3 is the unnamed node. Deleting by name matches "B" to b regardless of case, and an
    // absent name does nothing.
    DeleteChild(*root, 3);
    DeleteChildByName(*root, "B");
    DeleteChildByName(*root, "missing");
    EXPECT_EQ(Dump(*root), "Root{first,a,c,last}");
    for (const auto &[index, message] : {std::pair{-1, "List index out of bounds (-1)"}, {4, "List index out of bounds (4)"}}) {
        try {
            DeleteChild(*root, index);
            ADD_FAILURE() << index;
        } catch (const EListError &error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    // Four children remain, so inserting at 5 is past the end and throws, as a negative index
    // does.
    EXPECT_THROW(InsertChild(*root, 5), EListError);
    EXPECT_THROW(InsertChild(*root, -1), EListError);
    EXPECT_EQ(ChildCount(*root), 4);
}

TEST(XmlTreeTest, RemovingFreeingAndMoving)
{
    auto root = Tree("<a><x/></a><b/><c/>");
    TxmlNode &a = *GetChild(*root, 0);
    TxmlNode &b = *GetChild(*root, 1);
    RemoveChild(a, b);  // not a child of a: nothing happens
    EXPECT_EQ(Dump(*root), "Root{a{x},b,c}");

    MoveNode(b, a);
    EXPECT_EQ(b.Parent(), &a);
    // A node already under the target parent keeps its position.
    MoveNode(b, a);  // already there: stays where it is
    EXPECT_EQ(Dump(*root), "Root{a{x,b},c}");
    // Moving a node below itself or one of its descendants is refused. Moving Root under a is the
    // same case, since a lies inside Root.
    EXPECT_THROW(MoveNode(a, b), std::invalid_argument);
    EXPECT_THROW(MoveNode(a, a), std::invalid_argument);
    EXPECT_THROW(MoveNode(*root, a), std::invalid_argument);

    FreeNode(*GetChild(a, 0));
    RemoveChild(*root, *GetChild(*root, 1));
    // A node without a parent is left in place, so the dump still starts at Root.
    FreeNode(*root);  // a root belongs to its owner
    EXPECT_EQ(Dump(*root), "Root{a{b}}");
    a.SetText("t");
    SetAttr(a, "k", "v");
    ClearChildren(a);
    EXPECT_EQ(Dump(*root), "Root{a[k=v]'t'}");
}

TEST(XmlTreeTest, PathsOfNames)
{
    TxmlNode root("Root");
    TxmlNode *b = FindOrCreatePath(root, "A\\B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Dump(root), "Root{A{B}}");
    // Empty segments between separators are skipped, and segments match names regardless of case,
    // so this finds the same B without adding nodes.
    EXPECT_EQ(FindOrCreatePath(root, "\\a\\\\b\\"), b);
    EXPECT_EQ(Dump(root), "Root{A{B}}");
    EXPECT_EQ(FindOrCreatePath(root, "\\\\"), nullptr);
    EXPECT_EQ(NodePath(*b), "Root\\A\\B");
    EXPECT_EQ(NodePath(root), "Root");
}

TEST(XmlTreeTest, AttributeNamesIgnoreCaseBeyondAscii)
{
    TxmlNode node;
    SetAttr(node, "Width", "1");
    // Name comparison folds Unicode case, so Ä matches ä and the Kelvin sign matches a plain k.
    SetAttr(node, "\xC3\x84rger", "2");   // Ärger
    SetAttr(node, "\xE2\x84\xAA", "3");   // KELVIN SIGN
    EXPECT_EQ(GetAttr(node, "WIDTH"), "1");
    EXPECT_EQ(GetAttr(node, "\xC3\xA4RGER"), "2");  // äRGER
    EXPECT_EQ(GetAttr(node, "k"), "3");
    EXPECT_EQ(GetAttr(node, "\xC3\xA4rger2"), "");
    // A name with one extra character does not match, and a name written in single-byte Latin-1
    // does not match the UTF-8 spelling.
    EXPECT_EQ(GetAttr(node, "\xC4rger"), "");  // Latin-1 bytes are no UTF-8 name

    // The existing entry keeps its position but takes the new spelling of the name.
    SetAttr(node, "width", "10");  // overwrites in place, under the new spelling
    SetAttr(node, "Height", "5");
    EXPECT_EQ(Dump(node), "[width=10|\xC3\x84rger=2|\xE2\x84\xAA=3|Height=5]");
    for (const char *name : {"Width", "\xC3\x84rger", "Height"}) {
        for (const char *other : {"WIDTH", "\xC3\xA4rger", "height", "k", "\xC3\xA4RGER2", "\xFF"})
            EXPECT_EQ(SameTextLocale(name, other), FoldTextLocale(name) == FoldTextLocale(other)) << name << " " << other;
    }
}

struct TIntegerCase {
    std::string text;
    std::optional<std::int32_t> value;
};

void PrintTo(const TIntegerCase &c, std::ostream *out)
{
    *out << "\"" << c.text << "\"";
}

class XmlIntegerText : public testing::TestWithParam<TIntegerCase> {};

TEST_P(XmlIntegerText, Reads)
{
    // Leading spaces are allowed but a tab is not, and trailing characters reject the text. Hex is
    // marked by $, x, X or 0x, but not 0X. Values outside 32 bits give nullopt.
    EXPECT_EQ(ParseIntegerText(GetParam().text), GetParam().value) << GetParam().text;
    TxmlNode node;
    SetAttr(node, "n", GetParam().text);
    // An attribute that does not parse reads as 0.
    EXPECT_EQ(GetIntAttr(node, "n"), GetParam().value.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlIntegerText, testing::Values(
    TIntegerCase{"42", 42}, TIntegerCase{" 7", 7}, TIntegerCase{"   -12", -12}, TIntegerCase{"+3", 3},
    TIntegerCase{"$1F", 31}, TIntegerCase{"x1f", 31}, TIntegerCase{"X10", 16}, TIntegerCase{"0x10", 16},
    TIntegerCase{"-$10", -16}, TIntegerCase{"2147483647", INT_MAX}, TIntegerCase{"-2147483648", INT_MIN},
    TIntegerCase{"2147483648", std::nullopt}, TIntegerCase{"12abc", std::nullopt}, TIntegerCase{"7 ", std::nullopt},
    TIntegerCase{"\t7", std::nullopt}, TIntegerCase{"", std::nullopt}, TIntegerCase{"-", std::nullopt},
    TIntegerCase{"$", std::nullopt}, TIntegerCase{"0X10", std::nullopt}, TIntegerCase{"1.5", std::nullopt}));

TEST(XmlTreeTest, DateTimeAttributesAreStoredInThreeForms)
{
    TxmlNode node;
    const TDateTime date = *TryEncodeDate(2024, 3, 5);
    const TDateTime time = *TryEncodeTime(13, 45, 30);
    SetDateTimeAttr(node, "d", date);
    SetDateTimeAttr(node, "t", time);
    SetDateTimeAttr(node, "dt", date + time);
    SetDateTimeAttr(node, "old", *TryEncodeDate(1987, 12, 31) + *TryEncodeTime(0, 0, 1));
    // A date alone is written MMDDYY, a time alone hh:mm:ss, and both together joined by a space.
    // 31 Dec 1987 at 00:00:01 becomes "123187 00:00:01".
    EXPECT_EQ(Dump(node), "[d=030524|t=13:45:30|dt=030524 13:45:30|old=123187 00:00:01]");
    EXPECT_EQ(GetDateTimeAttr(node, "d"), date);
    EXPECT_DOUBLE_EQ(GetDateTimeAttr(node, "t"), time);
    EXPECT_DOUBLE_EQ(GetDateTimeAttr(node, "dt"), date + time);
    EXPECT_DOUBLE_EQ(GetDateTimeAttr(node, "old"), *TryEncodeDate(1987, 12, 31) + *TryEncodeTime(0, 0, 1));
}

TEST(XmlTreeTest, DateTimeAttributesThatCannotBeFormed)
{
    TxmlNode node;
    const std::pair<const char *, TDateTime> cases[] = {
        {"25:00:00", 0.0},                                          // no time of day
        {"7:5", *TryEncodeTime(7, 5, 0)},                           // seconds missing
        {"1a:30:00", *TryEncodeTime(0, 30, 0)},                     // a part that is no number reads as 0
        {"xx030524", *TryEncodeDate(2024, 3, 5)},                   // the last six characters
        {"133124", Today()},                                        // month 13
        {"", Today()},                                              // absent
        {"020250 99:00:00", *TryEncodeDate(1950, 2, 2)},            // a time that cannot be formed adds 0
    };
    // An impossible time gives 0. A part that is not a number reads as 0. A date uses the last six
    // characters, and an impossible or absent date gives Today(). The two-digit year 50 reads back
    // as 1950, and an impossible time after a valid date adds nothing.
    for (const auto &[text, expected] : cases) {
        SetAttr(node, "v", text);
        EXPECT_DOUBLE_EQ(GetDateTimeAttr(node, "v"), expected) << text;
    }
}

TEST(XmlTreeTest, SetsAreStoredAsNamesInBrackets)
{
    TxmlNode node;
    const std::string_view names = "Bold,Italic;Underline";
    // 0b101 selects names 0 and 2, Bold and Underline.
    SetSetAttr(node, "style", names, 0b101);
    EXPECT_EQ(GetAttr(node, "style"), "[Bold,Underline]");
    EXPECT_EQ(GetSetAttr(node, "style", names, 0), 0b101u);
    SetSetAttr(node, "style", names, 0);
    EXPECT_EQ(GetAttr(node, "style"), "[]");
    // A present "[]" reads as the empty set, not the default. Only an absent attribute gives the
    // default 0b010.
    EXPECT_EQ(GetSetAttr(node, "style", names, 0b111), 0u);
    EXPECT_EQ(GetSetAttr(node, "absent", names, 0b010), 0b010u);

    const std::pair<const char *, TxmlSet> read[] = {
        {"(italic bold)", 0b011}, {"{UNDERLINE;;bold}", 0b101}, {"Bold,Strange", 0b001}, {"[[Bold]]", 0}};
    // Reading accepts (), {} or [] around the names, with space, comma or semicolon between them
    // and names in any case. Unknown names are ignored. "[[Bold]]" matches no name, so it gives 0.
    for (const auto &[text, set] : read) {
        SetAttr(node, "style", text);
        EXPECT_EQ(GetSetAttr(node, "style", names, 0), set) << text;
    }
    // Two separators in a row make an empty name that still counts a position.
    SetSetAttr(node, "gap", "a,,c", 0b111);
    EXPECT_EQ(GetAttr(node, "gap"), "[a,,c]");
}

TEST(XmlTreeTest, OnlyTheFirst64NamesMakeASet)
{
    std::string names;
    // There are seventy names, but a set holds 64 bits. Writing keeps n0 to n63, and reading drops
    // n64 while still setting bits 63 and 0.
    for (int i = 0; i < 70; ++i)
        names += "n" + std::to_string(i) + ",";
    TxmlNode node;
    SetSetAttr(node, "s", names, ~TxmlSet(0));
    EXPECT_EQ(GetAttr(node, "s").find("n64"), std::string::npos);
    EXPECT_NE(GetAttr(node, "s").find(",n63]"), std::string::npos);
    SetAttr(node, "s", "[n63,n64,n0]");
    EXPECT_EQ(GetSetAttr(node, "s", names, 0), (TxmlSet(1) << 63) | 1);
}

TEST(XmlTreeTest, ChoicesAreStoredAsOneName)
{
    TxmlNode node;
    const std::string_view names = "Thumbnails;Details,,List";
    // Writing index 2 gives "List", but reading "List" gives 3, because reading counts the empty
    // name between the two commas.
    SetEnumAttr(node, "view", names, 2);
    EXPECT_EQ(GetAttr(node, "view"), "List");
    EXPECT_EQ(GetEnumAttr(node, "view", names, -1), 3);  // reading counts the empty name
    SetAttr(node, "view", "DETAILS");
    EXPECT_EQ(GetEnumAttr(node, "view", names, -1), 1);
    SetAttr(node, "view", "Other");
    EXPECT_EQ(GetEnumAttr(node, "view", names, -1), -1);
    // An absent attribute gives the default when no name is empty. When an empty name exists,
    // absence matches it.
    EXPECT_EQ(GetEnumAttr(node, "absent", "a,b", 7), 7);
    EXPECT_EQ(GetEnumAttr(node, "absent", "a,,b", 7), 1);  // absent reads as empty text
    SetEnumAttr(node, "view", names, 3);
    EXPECT_EQ(GetAttr(node, "view"), "");
    SetEnumAttr(node, "view", names, 0);
    // After index -1 the node has no attributes left.
    SetEnumAttr(node, "view", names, -1);
    EXPECT_EQ(Dump(node), "");
}

TEST(XmlTreeTest, FindingByAttributes)
{
    auto root = Tree("<Table Name=\"Images\"/><table name=\"R&amp;D\" Kind=\"x\"/><Field Name=\"images\"/>"
                     "<Table Name=\"Deep\"><Field Name=\"Rating\" Type=\"Integer\"/></Table>");
    EXPECT_EQ(FindChildByAttr(*root, "TABLE", "name", "images"), GetChild(*root, 0));
    // Value comparison ignores case and ampersands: "RD" and "R&&D" both match "R&D".
    EXPECT_EQ(FindChildByAttr(*root, "Table", "Name", "RD"), GetChild(*root, 1));
    EXPECT_EQ(FindChildByAttr(*root, "Table", "Name", "R&&D"), GetChild(*root, 1));
    EXPECT_EQ(FindChildByAttr(*root, "Field", "Name", "IMAGES"), GetChild(*root, 2));
    EXPECT_EQ(FindChildByAttr(*root, "", "Name", "images"), GetChild(*root, 0));
    EXPECT_EQ(FindChildByAttr(*root, "Table", "Name", "Rating"), nullptr);

    // Every name=value line must match, with either line ending. An empty list matches the first
    // child with the element name.
    EXPECT_EQ(FindChildByValues(*root, "table", "Name=r&d\r\nKind=X"), GetChild(*root, 1));
    EXPECT_EQ(FindChildByValues(*root, "table", "Name=r&d\nKind=y"), nullptr);
    EXPECT_EQ(FindChildByValues(*root, "Table", ""), GetChild(*root, 0));

    TxmlNode *rating = FindDescendantByAttr(*root, "Field", "Type", "INTEGER");
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(GetAttr(*rating, "Name"), "Rating");
    EXPECT_EQ(FindDescendantByAttr(*root, "Field", "Type", "Text"), nullptr);
}

TEST(XmlTreeTest, DescendantsAreSearchedAmongTheChildrenFirstThenUnderEachChild)
{
    // A match among the children wins over one deeper inside an earlier child ...
    auto root = Tree("<p><q><k v=\"1\" id=\"deep\"/></q></p><k v=\"1\" id=\"child\"/>");
    // The direct child k is found before the deeper k inside the earlier child p.
    EXPECT_EQ(GetAttr(*FindDescendantByAttr(*root, "k", "v", "1"), "id"), "child");
    // ... and the whole of an earlier child's subtree is searched before a later child's.
    auto nested = Tree("<p><q><k v=\"1\" id=\"p\"/></q></p><r><k v=\"1\" id=\"r\"/></r>");
    // Neither child matches directly, so p's whole subtree is searched before r's.
    EXPECT_EQ(GetAttr(*FindDescendantByAttr(*nested, "k", "v", "1"), "id"), "p");
}

struct TSortCase {
    const char *what;
    std::string children;
    std::string attrName;
    bool descending;
    std::string sorted;
};

void PrintTo(const TSortCase &c, std::ostream *out)
{
    *out << c.what;
}

class XmlSorting : public testing::TestWithParam<TSortCase> {};

TEST_P(XmlSorting, Orders)
{
    auto root = Tree(GetParam().children);
    // With no attribute name, children sort by element name regardless of case, and descending is
    // ignored. Otherwise values compare as decimal numbers, with absent or non-decimal values
    // counting as 0. Ties fall back to the value text without case, then to all attributes when
    // both are absent.
    SortChildren(*root, GetParam().attrName, GetParam().descending);
    EXPECT_EQ(Dump(*root), GetParam().sorted) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Orders, XmlSorting, testing::Values(
    TSortCase{"by name", "<b/><C/><a/>", "", false, "Root{a,b,C}"},
    TSortCase{"by name, descending has no effect", "<b/><C/><a/>", "", true, "Root{a,b,C}"},
    TSortCase{"by number", "<k n=\"10\"/><k n=\"9\"/><k n=\"-1\"/>", "n", false, "Root{k[n=-1],k[n=9],k[n=10]}"},
    TSortCase{"descending", "<k n=\"10\"/><k n=\"9\"/><k n=\"-1\"/>", "n", true, "Root{k[n=10],k[n=9],k[n=-1]}"},
    TSortCase{"equal numbers by text", "<k n=\"b\"/><k n=\"A\"/><k n=\"0\"/>", "n", false, "Root{k[n=0],k[n=A],k[n=b]}"},
    TSortCase{"hexadecimal is no number here", "<k n=\"$10\"/><k n=\"2\"/>", "n", false, "Root{k[n=$10],k[n=2]}"},
    TSortCase{"absent counts as 0", "<k n=\"1\"/><k/><k n=\"-1\"/>", "n", false, "Root{k[n=-1],k,k[n=1]}"},
    TSortCase{"both absent: by all attributes", "<k z=\"2\"/><k z=\"1\"/>", "n", false, "Root{k[z=1],k[z=2]}"}));

TEST(XmlTreeTest, MergingAddsWhatIsMissing)
{
    auto node = Tree("<Table Name=\"Images\" Version=\"1\"><Field Name=\"FileName\"/></Table><Other/>");
    auto source = Tree("<Table Name=\"images\" Version=\"2\"><Field Name=\"FileName\" Size=\"9\"/>"
                       "<Field Name=\"Rating\"/></Table><T&amp;able Name=\"New\"/><Oth&er/>");
    // The table matches "images" by element name and key value regardless of case. It keeps its
    // own Version and gains only the missing Rating field. Unmatched source children are moved,
    // not copied. Oth&er matches Other the way values ignore ampersands, so it stays in the
    // source.
    MergeTree(*node, *source, "Name");
    EXPECT_EQ(Dump(*node), "Root{Table[Name=Images|Version=1]{Field[Name=FileName],Field[Name=Rating]},Other,"
                           "T&amp;able[Name=New]}");
    EXPECT_EQ(Dump(*source), "Root{Table[Name=images|Version=2]{Field[Name=FileName|Size=9]},Oth&er}");
}

TEST(XmlTreeTest, MergingWithoutAKeyMatchesAllAttributes)
{
    auto node = Tree("<k a=\"1\" b=\"2\"/><k a=\"1\"/>");
    auto source = Tree("<k B=\"2\" a=\"1\"><x/></k><k a=\"1\" b=\"3\"/><k a=\"1\"/><k/>");
    // With no key, all attributes must match regardless of name case or order. The first source k
    // adds x to k[a=1|b=2]. k[a=1|b=3] and the bare k have no counterpart and are appended.
    MergeTree(*node, *source, "");
    EXPECT_EQ(Dump(*node), "Root{k[a=1|b=2]{x},k[a=1],k[a=1|b=3],k}");
}

TEST(XmlTreeTest, MergingAFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("extra.xml");
    SaveXmlFile(*Tree("<Desktop Path=\"x\"/><SlideShow TimeOut=\"5\"/>"), file);
    auto node = Tree("<Desktop Path=\"y\"/>");
    MergeXmlFile(*node, file, "");
    // The file's comment line is a node of the loaded tree too; it is never written.
    EXPECT_EQ(Dump(*node), "Root{Desktop[Path=y],#' created by Corvel XML package ',Desktop[Path=x],SlideShow[TimeOut=5]}");
    // A missing file leaves the tree unchanged.
    MergeXmlFile(*node, folder.filePath("missing.xml"), "");
    EXPECT_EQ(ChildCount(*node), 4);
}

TEST(XmlTreeTest, AssigningCopiesByTheNameAttribute)
{
    auto node = Tree("<Field Name=\"A\" Old=\"1\">old<Sub/></Field><Field Name=\"B\"/>");
    auto source = Tree("<Field Name=\"b\" Size=\"3\">new<!--c--></Field><Field Name=\"C\"/><Index/>");
    // Children are matched by their Name attribute regardless of case. A matched child is replaced
    // by a copy of its source, with attributes, text and children, so Old and Sub are gone from B.
    // Unmatched source children are appended, and Field A, which has no counterpart, stays.
    AssignTree(*node, *source, false);
    EXPECT_EQ(Dump(*node), "Root{Field[Name=A|Old=1]'old'{Sub},Field[Name=b|Size=3]'new'{#'c'},Field[Name=C],Index}");

    auto target = Tree("");
    // With true, the given source node itself becomes the child, instead of its children.
    AssignTree(*target, *GetChild(*source, 0), true);
    EXPECT_EQ(Dump(*target), "Root{Field[Name=b|Size=3]'new'{#'c'}}");
}

TEST(XmlTreeTest, AssigningATreeIntoItselfEnds)
{
    auto root = Tree("<a Name=\"1\"><b Name=\"2\"/></a>");
    TxmlNode &a = *GetChild(*root, 0);
    // The copy takes Root's children as they were before the copy, so it ends after one nested a
    // instead of copying into itself again.
    AssignTree(a, *root, false);
    EXPECT_EQ(Dump(*root), "Root{a[Name=1]{b[Name=2],a[Name=1]{b[Name=2]}}}");
    // a matches itself through Name 1 and is assigned its own content, which leaves the tree
    // unchanged.
    AssignTree(*root, a, true);
    EXPECT_EQ(Dump(*root), "Root{a[Name=1]{b[Name=2],a[Name=1]{b[Name=2]}}}");
}

TEST(XmlTreeTest, AMillionNestedElementsCopyMergeAndSearch)
{
    constexpr int depth = 1'000'000;
    TxmlNode source("Root");
    TxmlNode *node = &source;
    for (int i = 0; i < depth; ++i)
        node = &AddNamedChild(*node, "a");
    SetAttr(*node, "id", "bottom");

    TxmlNode copy("Root");
    AssignTree(copy, source, false);
    EXPECT_EQ(GetAttr(*FindDescendantByAttr(copy, "a", "id", "bottom"), "id"), "bottom");
    TxmlNode merged("Root");
    // Merging into an empty root moves the only child out of copy, which leaves copy without
    // children.
    MergeTree(merged, copy, "");
    EXPECT_EQ(ChildCount(copy), 0);
    EXPECT_NE(FindDescendantByAttr(merged, "", "id", "bottom"), nullptr);
    // The path is "Root" (4 characters) followed by "\a" (2 characters) for each of the million
    // levels.
    EXPECT_EQ(NodePath(*node).size(), 4 + 2 * static_cast<std::size_t>(depth));
}

} // namespace
