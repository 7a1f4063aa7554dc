#pragma once

// Word, comparison and replacement functions over 8-bit text. Positions count from 1.

#include <bitset>
#include <span>
#include <string>
#include <string_view>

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
char LowerAscii(char c);
std::string LowerAscii(std::string_view text);
bool TextInList(std::string_view text, std::span<const std::string> list);
