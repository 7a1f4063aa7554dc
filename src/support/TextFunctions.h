#pragma once

// Word, comparison and replacement functions over 8-bit text. Positions count from 1.

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The bytes that separate words.
using TCharSet = std::bitset<256>;

TCharSet CharSet(std::string_view members);

// Position of the first byte of word n (words counted from 1), 0 when there is no such word.
// Any n of 1 or less yields the start of the first word.
int WordPosition(std::string_view text, int n, const TCharSet &delimiters);
int WordCount(std::string_view text, const TCharSet &delimiters);
// Word n with the delimiters stripped from both ends; empty when there is none or n < 1.
std::string ExtractWord(std::string_view text, int n, const TCharSet &delimiters);

// Every occurrence of oldText replaced by newText, case-sensitive; an empty oldText changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);

// Equal after turning only A to Z into a to z; every other byte must match exactly.
bool SameTextAscii(std::string_view a, std::string_view b);
// Orders like a byte-wise comparison after turning only a to z into A to Z; <0, 0 or >0.
int CompareTextAscii(std::string_view a, std::string_view b);
inline char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string LowerAscii(std::string_view text);
bool TextInList(std::string_view text, std::span<const std::string> list);

// The text without the bytes 0 to 32 at either end.
std::string_view TrimBlanks(std::string_view text);
// The lines of a text: CR LF, CR and LF each end a line; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
