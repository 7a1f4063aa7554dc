#include "TextFunctions.h"

#include <gtest/gtest.h>

namespace {

const TCharSet Comma = CharSet(",");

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
        while (WordPosition(text, count + 1, delimiters) != 0)
            ++count;
        EXPECT_EQ(WordCount(text, delimiters), count) << text;
    }
}

TEST(ReplaceAllTest, Cases)
{
    EXPECT_EQ(ReplaceAll("aXbXc", "X", "--"), "a--b--c");
    EXPECT_EQ(ReplaceAll("abc", "B", "x"), "abc");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("a;b,c", ";", "\n"), "a\nb,c");
    EXPECT_EQ(ReplaceAll("xx", "x", "xx"), "xxxx");
}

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
    EXPECT_FALSE(TextInList("x", {}));
}

} // namespace
