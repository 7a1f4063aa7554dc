// Attribute values of a node: text, integers, date-times, sets and choices.
#include "XmlTree.h"

#include "TextFunctions.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace {

// digit starts at base, so a character that is no digit fails the final test. Letters pass only in
// base 16: 'a' gives 10, which base 10 rejects.
std::optional<int> DigitValue(char c, int base)
{
    int digit = base;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
    return digit < base ? std::optional<int>(digit) : std::nullopt;
}

// Leading spaces are skipped but any other non-digit, trailing spaces included, makes the text
// fail. An optional sign comes next, then, when hexAllowed, a prefix that selects base 16. Empty
// text, a bare sign or a bare prefix gives nullopt.
std::optional<std::int32_t> ParseInteger(std::string_view text, bool hexAllowed)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    int base = 10;
    for (std::string_view prefix : {"0x", "$", "x", "X"}) {
        if (hexAllowed && text.substr(i).starts_with(prefix)) {
            i += prefix.size();
            base = 16;
            break;
        }
    }
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const std::optional<int> digit = DigitValue(text[i], base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
        // The magnitude may reach INT32_MAX + 1 so that "-2147483648" parses, and checking after
        // every digit keeps the 64-bit accumulator from overflowing. "2147483648" passes here but
        // fails the final check, while its negative gives INT32_MIN.
        if (value > std::int64_t(INT32_MAX) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The names of a set or choice list: every "," and ";" ends one, so two in a row make an empty name.
std::vector<std::string> NamesList(std::string_view namesText)
{
    return SplitLines(ReplaceAll(ReplaceAll(namesText, ",", "\n"), ";", "\n"));
}

// Returns the index of the first name that matches under SameTextLocale, or -1, so duplicate names
// resolve to the earliest one.
int PositionInList(const std::vector<std::string> &names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (SameTextLocale(names[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

std::string TwoDigits(int value)
{
    // Only the last two decimal digits are kept, so 2024 gives "24". The value is expected to be
    // non-negative.
    return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string TimeText(TDateTime value)
{
    const TTimeOfDay time = DecodeTime(value);
    return TwoDigits(time.hour) + ':' + TwoDigits(time.minute) + ':' + TwoDigits(time.second);
}

std::string DateText(TDateTime value)
{
    const TCivilDate date = DecodeDate(value);
    // Written as MMDDYY with no separators: 5 March 2024 gives "030524". The double modulo keeps
    // the year's digits non-negative.
    return TwoDigits(date.month) + TwoDigits(date.day) + TwoDigits((date.year % 100 + 100) % 100);
}

// Month, day and year, two digits each, from the last six characters; today when they make no date.
TDateTime ReadDate(std::string_view text)
{
    // Any prefix before the last six characters is ignored. In shorter text a part past the end
    // counts as 0.
    const std::string_view digits = text.substr(text.size() > 6 ? text.size() - 6 : 0);
    const auto part = [&](std::size_t at) {
        return at < digits.size() ? ParseIntegerText(digits.substr(at, 2)).value_or(0) : 0;
    };
    const int year = part(4);
    if (year < 0 || year > 99)
        return Today();
    // Years below 50 fall in the 2000s and the rest in the 1900s: "030549" gives 2049 and "030550"
    // gives 1950. An impossible month or day gives Today().
    return TryEncodeDate(year < 50 ? 2000 + year : 1900 + year, part(0), part(2)).value_or(Today());
}

// Hours, minutes and seconds between ":"; 0 when they make no time of day.
TDateTime ReadTime(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    const auto number = [](std::string_view part) { return ParseIntegerText(part).value_or(0); };
    const int hours = number(text.substr(0, first));
    // When the second ":" is missing, the minutes run to the end of the text, so "7:05" gives
    // 07:05:00. A part that does not parse counts as 0.
    const int minutes = first == std::string_view::npos ? 0 : number(text.substr(first + 1, second - first - 1));
    const int seconds = second == std::string_view::npos ? 0 : number(text.substr(second + 1));
    return TryEncodeTime(hours, minutes, seconds).value_or(0.0);
}

} // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text)
{
    return ParseInteger(text, true);
}

std::optional<std::int32_t> ParseDecimalText(std::string_view text)
{
    return ParseInteger(text, false);
}

std::string GetAttr(const TxmlNode &node, std::string_view name)
{
    const int index = FindAttribute(node, name);
    // A missing attribute reads as empty text, the same as an empty value.
    return index < 0 ? std::string() : std::string(EntryValue(node.Attributes()[static_cast<std::size_t>(index)]));
}

void SetAttr(TxmlNode &node, std::string_view name, std::string_view value)
{
    std::vector<std::string> &entries = node.Attributes();
    const int index = FindAttribute(node, name);
    // An empty value removes the entry instead of storing "name=", so readers see it as missing.
    // Otherwise the found entry is replaced in place, keeping attribute order.
    if (value.empty()) {
        if (index >= 0)
            entries.erase(entries.begin() + index);
        return;
    }
    std::string entry = std::string(name) + '=' + std::string(value);
    if (index >= 0)
        entries[static_cast<std::size_t>(index)] = std::move(entry);
    else
        entries.push_back(std::move(entry));
}

std::int32_t GetIntAttr(const TxmlNode &node, std::string_view name)
{
    // Missing or non-integer text reads as 0, and hex prefixes are accepted.
    return ParseIntegerText(GetAttr(node, name)).value_or(0);
}

TDateTime GetDateTimeAttr(const TxmlNode &node, std::string_view name)
{
    const std::string text = GetAttr(node, name);
    // A space splits date from time. Text with ":" but no space is a bare time with date part 0,
    // and anything else is a bare date.
    const std::size_t space = text.find(' ');
    if (space != std::string::npos)
        return ReadDate(std::string_view(text).substr(0, space)) + ReadTime(std::string_view(text).substr(space + 1));
    if (text.find(':') != std::string::npos)
        return ReadTime(text);
    return ReadDate(text);
}

void SetDateTimeAttr(TxmlNode &node, std::string_view name, TDateTime value)
{
    // Date part 0 writes only the time and a whole day only the date. Anything else writes "MMDDYY
    // HH:MM:SS", which GetDateTimeAttr splits again at the space.
    if (DatePart(value) == 0)
        SetAttr(node, name, TimeText(value));
    else if (value == static_cast<TDateTime>(DatePart(value)))
        SetAttr(node, name, DateText(value));
    else
        SetAttr(node, name, DateText(value) + ' ' + TimeText(value));
}

TxmlSet GetSetAttr(const TxmlNode &node, std::string_view name, std::string_view namesText, TxmlSet defaultSet)
{
    const std::string value = GetAttr(node, name);
    if (value.empty())
        return defaultSet;
    // One opening bracket at the start and one closing bracket at the end are dropped, so "[a,b]"
    // and "a,b" read alike; the two need not match.
    std::string_view words = value;
    if (words.find_first_of("([{") == 0)
        words.remove_prefix(1);
    if (!words.empty() && std::string_view(")]}").find(words.back()) != std::string_view::npos)
        words.remove_suffix(1);

    const std::vector<std::string> names = NamesList(namesText);
    const TCharSet separators = CharSet(" ,;");
    TxmlSet set = 0;
    // Words split on space, comma or semicolon, and unknown names are ignored. Positions of 64 and
    // above do not fit the set and are dropped. With names "Bold,Italic", the value "[Italic]"
    // sets bit 1, giving 2.
    const int count = WordCount(words, separators);
    for (int i = 1; i <= count; ++i) {
        const int position = PositionInList(names, ExtractWord(words, i, separators));
        if (position >= 0 && position < 64)
            set |= TxmlSet(1) << position;
    }
    return set;
}

void SetSetAttr(TxmlNode &node, std::string_view name, std::string_view namesText, TxmlSet set)
{
    const std::vector<std::string> names = NamesList(namesText);
    std::string text;
    bool first = true;
    // Set names are written in list order inside "[...]", so an empty set stores "[]" rather than
    // removing the attribute.
    for (std::size_t i = 0; i < names.size() && i < 64; ++i) {
        if (!(set >> i & 1))
            continue;
        text += first ? "" : ",";
        text += names[i];
        first = false;
    }
    SetAttr(node, name, '[' + text + ']');
}

int GetEnumAttr(const TxmlNode &node, std::string_view name, std::string_view namesText, int defaultIndex)
{
    // A missing or unknown value falls back to defaultIndex.
    const int position = PositionInList(NamesList(namesText), GetAttr(node, name));
    return position < 0 ? defaultIndex : position;
}

void SetEnumAttr(TxmlNode &node, std::string_view name, std::string_view namesText, int index)
{
    // The index is 0-based while ExtractWord counts from 1, and index < INT_MAX keeps index + 1
    // from overflowing. A negative index stores empty text, which removes the attribute.
    const bool named = index >= 0 && index < INT_MAX;
    SetAttr(node, name, named ? ExtractWord(namesText, index + 1, CharSet(",;")) : std::string());
}
