/*
 * Tests the XML writer (XmlText, SaveXmlStream) and the escape helpers, mostly by parsing a small
 * document with ParseXml, writing it back and comparing the result. Body checks and strips the
 * fixed head, so each case compares only the element lines. Parameterised suites cover the layout
 * rules and the decoding of references. Single tests cover raw names, skipped nodes, attribute
 * removal, duplicate attribute names, byte-exact round trips, very deep trees and stream failures.
 */
#include "XmlDocument.h"
#include "XmlParser.h"
#include "XmlTree.h"

#include <QBuffer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The declaration without an encoding, then the package comment line, each ending in CRLF. A root
// with no children writes exactly this.
const std::string Head = "<?xml version=\"1.0\"?>\r\n<!-- created by Corvel XML package -->\r\n";

// The lines a tree is written as, after the declaration and the comment line.
std::string Body(const TxmlNode &root)
{
    const std::string text = XmlText(root);
    // The check does not stop the test, so the remainder is still returned after a mismatch.
    EXPECT_EQ(text.substr(0, Head.size()), Head);
    return text.substr(Head.size());
}

TEST(XmlWriterTest, AnEmptyRootIsTheDeclarationAndTheCommentLine)
{
    const TxmlNode root("Root");
    EXPECT_EQ(XmlText(root), Head);
    // Passing an encoding adds an encoding attribute to the declaration; the comment line stays
    // the same.
    EXPECT_EQ(XmlText(root, "UTF-8"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- created by Corvel XML package -->\r\n");
}

struct TLayoutCase {
    const char *what;
    std::string input;
    std::string lines;
};

// Lets gtest name a failing parameter by its description instead of dumping its bytes.
void PrintTo(const TLayoutCase &c, std::ostream *out)
{
    *out << c.what;
}

class XmlLayout : public testing::TestWithParam<TLayoutCase> {};

// Each tree is read from a small document and written back.
TEST_P(XmlLayout, WritesTheLines)
{
    // The parsed root itself is not written; its children start at an indent of two spaces, and
    // each further level adds two more.
    EXPECT_EQ(Body(*ParseXml(GetParam().input)), GetParam().lines) << GetParam().what;
}

// The expected lines show that an element with attributes and children keeps a space before '>'.
// Text with no children stays on one line. Attribute names match without regard to case ("b" and
// "B"), and the later one takes the first value. An unquoted value is kept undecoded, so its '&'
// is escaped again.
INSTANTIATE_TEST_SUITE_P(Rules, XmlLayout, testing::Values(
    TLayoutCase{"two top-level elements", "<a/><b/>", "  <a />\r\n  <b />\r\n"},
    TLayoutCase{"attributes without children or text", "<a x=\"1\" y=\"2\"/>", "  <a x=\"1\" y=\"2\" />\r\n"},
    TLayoutCase{"children with attributes", "<a x=\"1\"><b/></a>", "  <a x=\"1\" >\r\n    <b />\r\n  </a>\r\n"},
    TLayoutCase{"children without attributes", "<a><b><c/></b></a>", "  <a>\r\n    <b>\r\n      <c />\r\n    </b>\r\n  </a>\r\n"},
    TLayoutCase{"text", "<a x=\"1\">t</a>", "  <a x=\"1\">t</a>\r\n"},
    TLayoutCase{"text and children", "<a>t<b/></a>", "  <a>t\r\n    <b />\r\n  </a>\r\n"},
    TLayoutCase{"escapes in values and text", "<a x=\"&quot;&amp;&lt;&gt;'\">&lt;&amp;&gt;\"'</a>",
                "  <a x=\"&quot;&amp;&lt;&gt;'\">&lt;&amp;&gt;&quot;'</a>\r\n"},
    TLayoutCase{"a comment is written unescaped", "<a><!-- x & y --></a>", "  <a>\r\n    <!-- x & y -->\r\n  </a>\r\n"},
    TLayoutCase{"the comment line read back is not repeated", "<!-- created by Corvel XML package --><a/>", "  <a />\r\n"},
    TLayoutCase{"a duplicate name is written with the first value", "<a b=\"1\" B=\"2\"/>", "  <a b=\"1\" B=\"1\" />\r\n"},
    TLayoutCase{"a bare word is written with an empty value", "<a bare c=\"1\"/>", "  <a bare=\"\" c=\"1\" />\r\n"},
    TLayoutCase{"a nameless empty element is not written", "<a/><", "  <a />\r\n"},
    TLayoutCase{"an unquoted value is written quoted and escaped", "<a b=&amp;/>", "  <a b=\"&amp;amp;\" />\r\n"}));

TEST(XmlWriterTest, NamesAreWrittenAsTheyAre)
{
    TxmlNode root("Root");
    // Element and attribute names are written without escaping; only the part after '=' is quoted
    // and escaped.
    TxmlNode &node = AddNamedChild(root, "a&b");
    node.Attributes().push_back("x<y=1");
    EXPECT_EQ(Body(root), "  <a&b x<y=\"1\" />\r\n");
}

TEST(XmlWriterTest, ANodeHoldingTheCommentLineTextIsSkippedWithItsSubtree)
{
    TxmlNode root("Root");
    TxmlNode &node = AddNamedChild(root, "skipped");
    // The text equals the inside of the comment line, so the node and its child are dropped, while
    // the sibling after them is written.
    node.SetText(" created by Corvel XML package ");
    AddNamedChild(node, "child");
    AddNamedChild(root, "kept");
    EXPECT_EQ(Body(root), "  <kept />\r\n");
}

TEST(XmlWriterTest, AnEmptyCommentIsNotWritten)
{
    TxmlNode root("Root");
    // A comment node with no text produces no line at all.
    AddChild(root).SetComment(true);
    EXPECT_EQ(Body(root), "");
}

TEST(XmlWriterTest, SettingAnAttributeToEmptyTextRemovesItFromTheFile)
{
    TxmlNode root("Root");
    TxmlNode &node = AddNamedChild(root, "a");
    SetAttr(node, "x", "1");
    SetAttr(node, "y", "2");
    // Setting x to empty text removes x, so only y is written.
    SetAttr(node, "x", "");
    EXPECT_EQ(Body(root), "  <a y=\"2\" />\r\n");
}

TEST(XmlWriterTest, ManyAttributesKeepTheFirstValueRule)
{
    TxmlNode root("Root");
    TxmlNode &node = AddNamedChild(root, "a");
    std::string expected = "  <a";
    for (int i = 0; i < 40; ++i) {
        node.Attributes().push_back("n" + std::to_string(i) + "=" + std::to_string(i));
        expected += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    }
    // N3 matches n3 without regard to case, so it is written with n3's value of 3.
    node.Attributes().push_back("N3=other");
    node.Attributes().push_back("\xC3\x84rger=1");  // Ärger
    node.Attributes().push_back("\xC3\xA4RGER=2");  // äRGER
    // The case match also folds these multi-byte letters, so the second name is written with the
    // first value, 1.
    expected += " N3=\"3\" \xC3\x84rger=\"1\" \xC3\xA4RGER=\"1\" />\r\n";
    EXPECT_EQ(Body(root), expected);
}

// What this library wrote reads back to the same tree and writes the same bytes again.
TEST(XmlWriterTest, AFileWrittenAndReadBackWritesTheSameBytes)
{
    TxmlNode root("Root");
    TxmlNode &desktop = AddNamedChild(root, "Desktop");
    SetAttr(desktop, "Path", "/home/user/Pictures/Caf\xC3\xA9 & \"friends\"/");
    SetAttr(desktop, "Quote", "it's <here>");
    // Bytes that are not valid UTF-8 must survive the round trip unchanged.
    SetAttr(desktop, "Latin1", "\xE9\xFF");
    TxmlNode &list = AddNamedChild(desktop, "Recent");
    for (const char *line : {"one", "two & three", "a  b", "/home/user/"})
        AddNamedChild(list, "Item").SetText(line);
    TxmlNode &comment = AddChild(root);
    comment.SetComment(true);
    comment.SetText(" note <b> & ");
    TxmlNode &parent = AddNamedChild(root, "Parent");
    parent.SetText("own text");
    SetAttr(AddNamedChild(parent, "Child"), "x", "=");
    AddNamedChild(root, "Empty");

    const std::string first = XmlText(root);
    // A second and a third pass must equal the first. That holds only if the comment line read
    // back is not repeated and escapes do not pile up.
    const std::string second = XmlText(*ParseXml(first));
    EXPECT_EQ(second, first);
    EXPECT_EQ(XmlText(*ParseXml(second)), first);
}

// Reading, writing and releasing take no stack in proportion to the depth: a deep tree goes
// through all three on a thread with a small stack.
TEST(XmlWriterTest, DeepTreesNeedNoDeepStack)
{
    constexpr int depth = 5000;
    std::string input;
    // Only opening tags are given; the parser accepts the unclosed nesting.
    for (int i = 0; i < depth; ++i)
        input += "<a>";
    std::size_t lines = 0;
    bool same = false;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        const std::string text = XmlText(*ParseXml(input));
        lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        same = XmlText(*ParseXml(text)) == text;
    }));
    // The stack size is set before start, so the lambda runs on the small stack.
    thread->setStackSize(128 * 1024);
    thread->start();
    thread->wait();
    // With 5000 levels: 2 head lines plus an opening and a closing line per element, minus one for
    // the single-line innermost element, gives 10001.
    EXPECT_EQ(lines, 2 + 2 * static_cast<std::size_t>(depth) - 1);  // the innermost a is one line
    EXPECT_TRUE(same);
}

TEST(XmlWriterTest, SaveXmlStreamWritesTheSameBytes)
{
    const std::unique_ptr<TxmlNode> root = ParseXml("<a x=\"1\"><b/></a>");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveXmlStream(*root, buffer, "windows-1252");
    // The stream receives the same bytes that XmlText produces for the same encoding.
    EXPECT_EQ(buffer.data().toStdString(), XmlText(*root, "windows-1252"));

    QBuffer closed;
    try {
        // A QBuffer that was never opened refuses writes; SaveXmlStream must report this with
        // EFileError.
        SaveXmlStream(*root, closed);
        ADD_FAILURE() << "no exception";
    } catch (const EFileError &error) {
        EXPECT_STREQ(error.what(), "Stream write error");
    }
}

struct TEscapeCase {
    std::string text;
    std::string unescaped;
};

void PrintTo(const TEscapeCase &c, std::ostream *out)
{
    *out << c.text;
}

class XmlUnescape : public testing::TestWithParam<TEscapeCase> {};

TEST_P(XmlUnescape, Decodes)
{
    EXPECT_EQ(UnescapeXml(GetParam().text), GetParam().unescaped);
}

// Numeric references accept decimal, x, X, $ and 0x forms. 321 is 256 plus 65, so the value is cut
// to one byte, giving "A". Without a ';' the rest of the text is dropped. Unknown or upper-case
// names lose only their '&'.
INSTANTIATE_TEST_SUITE_P(References, XmlUnescape, testing::Values(
    TEscapeCase{"a &amp; b", "a & b"},
    TEscapeCase{"&lt;&gt;&quot;&nbsp;", "<>\" "},
    TEscapeCase{"&amp;lt;", "&lt;"},
    TEscapeCase{"&#65;&#x41;&#X41;&#$41;&#0x41;", "AAAAA"},
    TEscapeCase{"&#321;", "A"},
    TEscapeCase{"&#65abc;", "A"},
    TEscapeCase{"&#;x", std::string("\0x", 2)},
    TEscapeCase{"&#66", "B"},
    TEscapeCase{"&#66 and more", "B"},
    TEscapeCase{"&unknown;", "unknown;"},
    TEscapeCase{"&AMP;", "AMP;"},
    TEscapeCase{"&ampx", "ampx"},
    TEscapeCase{"x&", "x"},
    TEscapeCase{"&&", "&"},
    TEscapeCase{"no references", "no references"}));

TEST(XmlEscapeTest, ReplacesTheFourSpecialBytes)
{
    // Only the quote, '&', '<' and '>' are replaced; the apostrophe and high bytes pass through
    // unchanged.
    EXPECT_EQ(EscapeXml("\"&<>'\xE9"), "&quot;&amp;&lt;&gt;'\xE9");
    for (const std::string text : {"a&b<c>d\"e", "&amp;", "plain", ""})
        EXPECT_EQ(UnescapeXml(EscapeXml(text)), text);
}

} // namespace
