/*
 * Checks the parser against a table of inputs, each paired with the expected Dump of the tree it
 * builds. The table fixes the reader's lenient rules: how unquoted, quoted and escaped values are
 * taken, how text is trimmed and replaced, how end tags match, and which inputs stop reading
 * early. Separate tests show that reading into an existing node replaces only its children, that a
 * very deep input is read and freed, and how the text buffer the reader appends to behaves.
 */
#include "XmlDump.h"
#include "XmlParser.h"

#include <gtest/gtest.h>

namespace {

struct TReadCase {
    const char *what;
    std::string input;
    std::string tree;
};

// Names each parameter by its description, so a failing case is reported by that text rather than
// by a byte dump.
void PrintTo(const TReadCase &c, std::ostream *out)
{
    *out << c.what;
}

class XmlReading : public testing::TestWithParam<TReadCase> {};

TEST_P(XmlReading, MakesTheTree)
{
    EXPECT_EQ(Dump(*ParseXml(GetParam().input)), GetParam().tree) << GetParam().what;
}

// Each case starts from the implicit Root. In "line breaks in a quoted value become spaces", both
// bytes of "\r\n" turn into a space, which gives "1  2" with two spaces. A break produced by
// unescaping instead splits the value into two entries.
INSTANTIATE_TEST_SUITE_P(Rules, XmlReading, testing::Values(
    TReadCase{"empty input", "", "Root"},
    TReadCase{"only blanks", " \r\n\t", "Root"},
    TReadCase{"two top-level elements", "<a/>\r\n<b></b>", "Root{a,b}"},
    TReadCase{"quoted, unquoted and apostrophe values", "<a x=\"1\" y=2 z='3'/>", "Root{a[x=1|y=2|z='3']}"},
    TReadCase{"spaces around the equals sign", "<a x = 1 y =\"2\"/>", "Root{a[x=1|y=2]}"},
    TReadCase{"quoted values are unescaped", "<a x=\"&amp;&lt;&quot;\"/>", "Root{a[x=&<\"]}"},
    TReadCase{"unquoted values are kept as they stand", "<a b=&amp;>", "Root{a[b=&amp;]}"},
    TReadCase{"line breaks in a quoted value become spaces", "<a x=\"1\r\n2\"/>", "Root{a[x=1  2]}"},
    TReadCase{"a value unescaped to a line break is cut there", "<a x=\"1&#10;2\"/>", "Root{a[x=1|2]}"},
    TReadCase{"a line break joined to a word by a slash cuts it", "<a b=c/\nd/>", "Root{a[b=c/|d]}"},
    TReadCase{"bytes above 127 are kept", "<a x=\"\xC3\xA9\xFF\">\xE2\x82\xAC</a>", "Root{a[x=\xC3\xA9\xFF]'\xE2\x82\xAC'}"},
    TReadCase{"a bare word is an entry of its own", "<a bare c=\"1\"/>", "Root{a[bare|c=1]}"},
    TReadCase{"a name ends at /", "<a/><b/>", "Root{a,b}"},
    TReadCase{"text after a child replaces earlier text", "<a>x<b/>y</a>", "Root{a'y'{b}}"},
    TReadCase{"text is trimmed", "<a> text </a>", "Root{a'text'}"},
    TReadCase{"text is unescaped", "<a>&amp;lt; &#65;&#x41;</a>", "Root{a'&lt; AA'}"},
    TReadCase{"an unmatched end tag makes the root current", "<a><b></c>x", "Root'x'{a{b}}"},
    TReadCase{"end tags match ignoring the case of A to Z", "<Key></KEY><c/>", "Root{Key,c}"},
    TReadCase{"an end tag closes what is open inside", "<a><b><c></a><d/>", "Root{a{b{c}},d}"},
    TReadCase{"elements still open at the end stay", "<a><b>text", "Root{a{b'text'}}"},
    TReadCase{"declaration and doctype are skipped", "<?xml version=\"1.0\"?><!DOCTYPE x><a/>", "Root{a}"},
    TReadCase{"a comment", "<a><!-- c --></a>", "Root{a{#' c '}}"},
    TReadCase{"a comment does not end at --->", "<!-- a --->b -->", "Root{#' a --->b '}"},
    TReadCase{"an empty comment ends reading", "<a/><!----><b/>", "Root{a,#}"},
    TReadCase{"an empty end tag ends reading", "<a/></><b/>", "Root{a}"},
    TReadCase{"a lone > is text", "<a>x>y</a>", "Root{a'y'}"},
    TReadCase{"a slash in text stays", "<a>1/2</a>", "Root{a'1/2'}"},
    TReadCase{"a slash before a tag ends the text", "<a/>/<b/><c>x/</c>", "Root'/'{a,b,c'x/'}"},
    TReadCase{"an unquoted value before />", "<a b=c/>", "Root{a[b=c]}"},
    TReadCase{"a slash inside a tag joins the word", "<a b=c/d e/>", "Root{a[b=c/d|e]}"},
    TReadCase{"an unclosed quoted value at the end", "<a x=\"1", "Root{a[x=1]}"},
    TReadCase{"an unquoted value at the end is dropped", "<a x=1", "Root{a}"},
    TReadCase{"NUL ends a name", std::string("<a\0b/>", 6), "Root{a[b]}"},
    TReadCase{"the byte after < always starts the name", "<<a>", "Root{<a}"},
    TReadCase{"a lone < at the end makes a nameless element", "<a/><", "Root{a,}"},
    TReadCase{"duplicate attribute names are both kept", "<a b=\"1\" B=\"2\"/>", "Root{a[b=1|B=2]}"}));

// Each Read drops the children from the previous read: <old/> disappears. The node's own name,
// text and attributes stay as they were set.
TEST(XmlReaderTest, ReadingReplacesTheChildrenOfAGivenRoot)
{
    TxmlNode root("Settings");
    root.SetText("kept");
    root.Attributes().push_back("a=1");
    TxmlParser(std::string_view("<old/>"), root).Read();
    TxmlParser(std::string_view("<new/>"), root).Read();
    EXPECT_EQ(Dump(root), "Settings[a=1]'kept'{new}");
}

// A million unclosed <a> tags make a chain that is one million levels deep. The loop counts those
// levels, and the end of scope then frees the whole chain.
TEST(XmlReaderTest, AMillionNestedElementsReadAndRelease)
{
    constexpr int depth = 1'000'000;
    std::string input;
    for (int i = 0; i < depth; ++i)
        input += "<a>";
    const std::unique_ptr<TxmlNode> root = ParseXml(input);
    int levels = 0;
    for (const TxmlNode *node = root.get(); node->ChildCount() > 0; node = &node->Child(0))
        ++levels;
    EXPECT_EQ(levels, depth);
}

// Is('/') holds only while the buffer contains exactly that one byte. Writing 1000 more bytes
// after it gives a size of 1001.
TEST(XmlBufferedStringTest, AppendsBytesAndBlocks)
{
    TBufferedString buffer;
    EXPECT_TRUE(buffer.IsEmpty());
    buffer.Append('/');
    EXPECT_TRUE(buffer.Is('/'));
    buffer.Write(std::string(1000, 'x'));
    EXPECT_FALSE(buffer.Is('/'));
    EXPECT_EQ(buffer.View().size(), 1001u);
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
}

} // namespace
