/*
 * Word splitting, comparison, replacement and line splitting over 8-bit text, with delimiter sets
 * held as 256-bit bitsets indexed by byte value. WordPosition finds where word n starts by
 * skipping runs of delimiters. ExtractWord calls it for n and n + 1 to bound a word, and WordCount
 * counts the runs in one pass. Case folding touches only ASCII letters, so every other byte, UTF-8
 * included, compares exactly.
 */
#include "TextFunctions.h"

#include <algorithm>

namespace {

bool IsIn(const TCharSet &set, char c)
{
    // The cast makes bytes 128 to 255 index bits 128 to 255; a signed char would turn into a huge
    // index outside the bitset.
    return set.test(static_cast<unsigned char>(c));
}

} // namespace

TCharSet CharSet(std::string_view members)
{
    TCharSet set;
    for (char c : members)
        set.set(static_cast<unsigned char>(c));
    return set;
}

int WordPosition(std::string_view text, int n, const TCharSet &delimiters)
{
    size_t pos = 0;
    const size_t length = text.size();
    // Leading delimiters are skipped, so word 1 starts at the first non-delimiter byte.
    while (pos < length && IsIn(delimiters, text[pos]))
        ++pos;
    // Each pass steps over one word byte, or meets a delimiter, counts the next word and skips the
    // whole run; n of 1 or less never enters. Example: ",ab,,cd" with "," and n = 2 skips to index
    // 1, steps over a and b, counts at index 3, skips to index 5 and returns 6.
    for (int counter = 1; counter < n && pos < length;) {
        if (!IsIn(delimiters, text[pos])) {
            ++pos;
            continue;
        }
        ++counter;
        while (pos < length && IsIn(delimiters, text[pos]))
            ++pos;
    }
    // Running off the end, as with trailing delimiters after the last word, gives 0.
    return pos < length ? static_cast<int>(pos) + 1 : 0;
}

// Word n exists exactly when the text holds at least n runs of non-delimiter bytes, so counting
// the runs gives the same answer as asking WordPosition for n = 1, 2, ... in one pass.
int WordCount(std::string_view text, const TCharSet &delimiters)
{
    int count = 0;
    bool inWord = false;
    for (char c : text) {
        const bool delimiter = IsIn(delimiters, c);
        if (!delimiter && !inWord)
            ++count;
        inWord = !delimiter;
    }
    return count;
}

std::string ExtractWord(std::string_view text, int n, const TCharSet &delimiters)
{
    if (n < 1)
        return {};
    const int start = WordPosition(text, n, delimiters);
    if (start == 0)
        return {};
    // The start of word n + 1 bounds word n; the delimiter run before it is stripped below.
    // Example: "ab,,cd", n = 1: start 1, next 5, so last = 4 shrinks to 2, giving "ab".
    const int next = WordPosition(text, n + 1, delimiters);
    size_t first = static_cast<size_t>(start) - 1;
    // For the last word the bound is the text's end, and trailing delimiters are stripped the same
    // way.
    size_t last = next == 0 ? text.size() : static_cast<size_t>(next) - 1;
    while (first < last && IsIn(delimiters, text[first]))
        ++first;
    while (last > first && IsIn(delimiters, text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText)
{
    // An empty oldText would match at the same place forever, because from would never advance.
    if (oldText.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    size_t from = 0;
    for (size_t found; (found = text.find(oldText, from)) != std::string_view::npos;) {
        result.append(text, from, found - from);
        result.append(newText);
        // The search resumes past the match, so matches never overlap and newText is never
        // searched: "aaa" with "aa" -> "b" gives "ba".
        from = found + oldText.size();
    }
    result.append(text, from);
    return result;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return LowerAscii(c); });
    return lower;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Sizes are compared first because this form of std::equal reads as many bytes of b as a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

int CompareTextAscii(std::string_view a, std::string_view b)
{
    // Folding to upper case places '_' (95) after every letter, so "a" sorts before "_"; unsigned
    // bytes put 128 to 255 after ASCII.
    const auto upper = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (upper(a[i]) != upper(b[i]))
            return upper(a[i]) < upper(b[i]) ? -1 : 1;
    }
    // A proper prefix sorts first: "ab" < "abc".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool TextInList(std::string_view text, std::span<const std::string> list)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string &item) { return SameTextAscii(text, item); });
}

std::string_view TrimBlanks(std::string_view text)
{
    // Every control byte counts as blank; bytes of 128 and up are kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // npos, for a last line without a break, is clamped to the text's end.
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end;
        // CR and then an optional LF are consumed, so "a\r\nb" gives two lines; "a\n\rb" gives
        // "a", "" and "b".
        if (start < text.size() && text[start] == '\r')
            ++start;
        if (start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}
