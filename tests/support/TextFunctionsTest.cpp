/*
 * Checks the byte-string text helpers: words split on a delimiter set, word counts, replacement,
 * case folding and comparison limited to ASCII, trimming and line splitting. The word cases run as
 * a parameterised suite that checks position and word together for each case. One count test
 * rebuilds the count from WordPosition, so the two functions have to agree on what a word is.
 */
#include "TextFunctions.h"

#include <gtest/gtest.h>

namespace {

// A one-character delimiter set shared by the word tests.
const TCharSet Comma = CharSet(",");

// n is the 1-based index of the word asked for; position is its expected 1-based start, or 0 when
// there is no such word.
struct TWordCase {
    std::string text;
    int n;
    int position;
    std::string word;
};

class WordFunctions : public testing::TestWithParam<TWordCase> {};

TEST_P(WordFunctions, PositionAndWord)
{
    const TWordCase &c = GetParam();
    EXPECT_EQ(WordPosition(c.text, c.n, Comma), c.position);
    EXPECT_EQ(ExtractWord(c.text, c.n, Comma), c.word);
}

// A run of delimiters counts as one separator and leading delimiters are skipped. In "a,,b," the
// bytes are a(1) ,(2) ,(3) b(4), so word 2 starts at 4; in ",,a,,b" it starts at 6. Asking past
// the last word gives 0 and an empty word.
INSTANTIATE_TEST_SUITE_P(Cases, WordFunctions,
    testing::Values(
        TWordCase{"a,,b,", 1, 1, "a"},
        TWordCase{"a,,b,", 2, 4, "b"},
        TWordCase{"a,,b,", 3, 0, ""},
        TWordCase{",,a,,b", 2, 6, "b"},
        TWordCase{",,a,,b", 1, 3, "a"},
        TWordCase{"a,b", 3, 0, ""},
        TWordCase{"a,b", 0, 1, ""},    // n below 1: position of the first word, but no word
        TWordCase{"a,b", -4, 1, ""},
        TWordCase{"", 1, 0, ""},
        TWordCase{",,,", 1, 0, ""},
        TWordCase{"one,two", 2, 5, "two"}));

TEST(WordCountTest, CountsWordsBetweenRunsOfDelimiters)
{
    // Leading, trailing and repeated delimiters add no empty words.
    EXPECT_EQ(WordCount("a,,b,", Comma), 2);
    EXPECT_EQ(WordCount("", Comma), 0);
    EXPECT_EQ(WordCount(",,,", Comma), 0);
    EXPECT_EQ(WordCount(",x", Comma), 1);
    EXPECT_EQ(WordCount("A\\B\\C", CharSet("\\")), 3);
}

TEST(WordCountTest, AgreesWithWordPosition)
{
    const TCharSet delimiters = CharSet(", ;");
    for (const char *text : {"", " ", "a", " a b ", ";;x;;y z,,", "abc", ",,,q"}) {
        int count = 0;
        // Counts words by asking for the next one until WordPosition returns 0; for " a b " the
        // positions are 2 and 4, so the count is 2.
        while (WordPosition(text, count + 1, delimiters) != 0)
            ++count;
        EXPECT_EQ(WordCount(text, delimiters), count) << text;
    }
}

TEST(ReplaceAllTest, Cases)
{
    // Matching is case-sensitive and left to right without overlap ("aaa" gives "ba"). An empty
    // pattern leaves the text as it is, and inserted text is not searched again ("xx" gives
    // "xxxx").
    EXPECT_EQ(ReplaceAll("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(ReplaceAll("abc", "B", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("a;b,c", ";", "\n"), "a\nb,c");
    EXPECT_EQ(ReplaceAll("xx", "x", "xx"), "xxxx");
}

// Only A to Z fold; bytes above 127 never match another case, whatever the encoding.
TEST(SameTextAsciiTest, FoldsOnlyAToZ)
{
    EXPECT_TRUE(SameTextAscii("ABC", "abc"));
    EXPECT_TRUE(SameTextAscii("", ""));
    EXPECT_FALSE(SameTextAscii("abc", "abcd"));
    EXPECT_FALSE(SameTextAscii("\xC3\x89", "\xC3\xA9")); // É and é in UTF-8
    EXPECT_FALSE(SameTextAscii("\xC9", "\xE9"));         // É and é in Latin-1
    EXPECT_FALSE(SameTextAscii("[", "{"));               // '[' + 32 == '{', not a letter
}

TEST(TextInListTest, MatchesAnyElementIgnoringAsciiCase)
{
    const std::string list[] = {"Jpeg", "TIF"};
    EXPECT_TRUE(TextInList("jpeg", list));
    EXPECT_TRUE(TextInList("tif", list));
    EXPECT_FALSE(TextInList("png", list));
    // An empty list matches nothing.
    EXPECT_FALSE(TextInList("x", {}));
}

TEST(CompareTextAsciiTest, OrdersAsUpperCaseBytes)
{
    EXPECT_EQ(CompareTextAscii("abc", "ABC"), 0);
    EXPECT_LT(CompareTextAscii("Apple", "banana"), 0);
    EXPECT_GT(CompareTextAscii("b", "A"), 0);
    EXPECT_LT(CompareTextAscii("ab", "abc"), 0);
    // Both sides are compared upper-cased, so "a" becomes 65 and sorts before "_" at 95.
    EXPECT_LT(CompareTextAscii("a", "_"), 0); // "A" (65) before "_" (95)
    // 0xE9 sorts after "z", so bytes compare as unsigned.
    EXPECT_GT(CompareTextAscii("\xE9", "z"), 0);
}

TEST(TrimBlanksTest, StripsBytesUpToSpaceAtBothEnds)
{
    // Every byte up to and including space is stripped, control bytes such as 0x01 among them.
    EXPECT_EQ(TrimBlanks(" \t\r\n x y \x01"), "x y");
    // The explicit length keeps the NUL bytes in the input; they are stripped as blanks.
    EXPECT_EQ(TrimBlanks(std::string_view("\0a\0", 3)), "a");
    EXPECT_EQ(TrimBlanks("   "), "");
    // 0xA0 is above space and is kept at both ends.
    EXPECT_EQ(TrimBlanks("\xA0" "a" "\xA0"), "\xA0" "a" "\xA0");
}

TEST(SplitLinesTest, EachLineBreakEndsALine)
{
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SplitLines(""), Lines{});
    EXPECT_EQ(SplitLines("a"), Lines{"a"});
    // CRLF, LF and CR each end one line; CRLF counts as a single break.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    // A final break does not add an empty line, and empty input gives no lines.
    EXPECT_EQ(SplitLines("a\n"), Lines{"a"});
    EXPECT_EQ(SplitLines("\n"), Lines{""});
    EXPECT_EQ(SplitLines("a\n\nb"), (Lines{"a", "", "b"}));
    // "\n\r" is two breaks, not one, so an empty line sits between them.
    EXPECT_EQ(SplitLines("a\n\rb"), (Lines{"a", "", "b"}));
}

} // namespace
