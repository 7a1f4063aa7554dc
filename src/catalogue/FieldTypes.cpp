/*
 * Maps each field type to the SQL type name its column is declared with, and maps a declared type
 * back to a field type and size, so a created table reads back the same. ColumnDefinition goes one
 * way through DeclaredName, and FieldDefOfColumn goes the other through SplitSize and the same
 * DeclaredTypes table. The date-time helpers turn day counts into whole milliseconds, and ToStored
 * applies that only to date and time types.
 */
#include "FieldTypes.h"

#include "TextFunctions.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// TDateTime counts days, so noon (0.5) stores as 43200000.
constexpr double MillisecondsPerDay = 86400000.0;

struct TDeclaredType {
    TFieldType type;
    std::string_view declared;
};

// ftAutoInc is declared as INTEGER and told apart by SQLite's own numbering.
constexpr TDeclaredType DeclaredTypes[] = {
    {TFieldType::ftInteger, "INTEGER"},  {TFieldType::ftString, "VARCHAR"}, {TFieldType::ftDateTime, "DATETIME"},
    {TFieldType::ftDate, "DATE"},        {TFieldType::ftTime, "TIME"},      {TFieldType::ftMemo, "TEXT"},
    {TFieldType::ftGraphic, "BLOB"},     {TFieldType::ftFloat, "FLOAT"},    {TFieldType::ftBoolean, "BOOLEAN"},
    {TFieldType::ftWideString, "NVARCHAR"},
};

std::string_view DeclaredName(TFieldType type)
{
    for (const TDeclaredType &entry : DeclaredTypes)
        if (entry.type == type)
            return entry.declared;
    // ftAutoInc and ftUnknown have no entry; ColumnDefinition handles both before it gets here.
    return "";
}

// "VARCHAR(255)" -> "VARCHAR" and 255; a type without "(n)" has no size.
std::pair<std::string_view, std::optional<int>> SplitSize(std::string_view declared)
{
    const size_t open = declared.find('(');
    if (open == std::string_view::npos || declared.back() != ')')
        return {declared, std::nullopt};
    int size = 0;
    // For "VARCHAR(255)" open is 7, so the length is 12 - 7 - 2 = 3, giving "255".
    const std::string_view digits = declared.substr(open + 1, declared.size() - open - 2);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // A size such as "(10,2)", or one that overflows int, keeps the whole text as the base, which
    // matches no entry and yields ftUnknown.
    if (error != std::errc() || end != digits.data() + digits.size())
        return {declared, std::nullopt};
    return {declared.substr(0, open), size};
}

} // namespace

bool HasSize(TFieldType type)
{
    return type == TFieldType::ftString || type == TFieldType::ftWideString;
}

std::string ColumnDefinition(const TFieldDef &def)
{
    std::string column = QuoteIdentifier(def.Name) + ' ';
    if (def.DataType == TFieldType::ftAutoInc)
        return column + "INTEGER PRIMARY KEY AUTOINCREMENT";
    if (def.DataType == TFieldType::ftUnknown)
        throw EDatabaseError("Field " + def.Name + " has no type");
    column += DeclaredName(def.DataType);
    if (HasSize(def.DataType))
        column += '(' + std::to_string(def.Size) + ')';
    return column;
}

TFieldDef FieldDefOfColumn(std::string name, std::string_view declaredType, bool autoIncrement)
{
    const auto [base, size] = SplitSize(declaredType);
    // Only an INTEGER column without a size counts as auto-increment.
    if (autoIncrement && !size && SameTextAscii(base, "INTEGER"))
        return {std::move(name), TFieldType::ftAutoInc, 0};
    for (const TDeclaredType &entry : DeclaredTypes)
        if (SameTextAscii(entry.declared, base) && (HasSize(entry.type) || !size))
            return {std::move(name), entry.type, HasSize(entry.type) ? size.value_or(0) : 0};
    return {std::move(name), TFieldType::ftUnknown, 0};
}

bool IsDateTimeType(TFieldType type)
{
    return type == TFieldType::ftDateTime || type == TFieldType::ftDate || type == TFieldType::ftTime;
}

std::int64_t DateTimeToStored(TDateTime value)
{
    // Rounds to the nearest millisecond, so values less than half a millisecond apart store the
    // same.
    return std::llround(value * MillisecondsPerDay);
}

TDateTime StoredToDateTime(std::int64_t stored)
{
    return static_cast<double>(stored) / MillisecondsPerDay;
}

TFieldValue ToStored(TFieldType type, const TFieldValue &value)
{
    if (!IsDateTimeType(type))
        return value;
    if (const auto *real = std::get_if<double>(&value))
        return DateTimeToStored(*real);
    // An integer is taken as whole days: 2 becomes 172800000.
    if (const auto *days = std::get_if<std::int64_t>(&value))
        return DateTimeToStored(static_cast<TDateTime>(*days));
    // Text and NULL pass through unchanged.
    return value;
}
