#pragma once

// Field types of the catalogue tables and how each is declared as a column, so that a table's
// fields read back exactly as they were created.

#include "DateTime.h"
#include "SqliteStatement.h"

#include <string>
#include <string_view>

enum class TFieldType {
    ftUnknown,
    ftAutoInc,
    ftInteger,
    ftString,
    ftDateTime,
    ftDate,
    ftTime,
    ftMemo,
    ftGraphic,
    ftFloat,
    ftBoolean,
    ftWideString,
};

struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // length of ftString and ftWideString fields
    friend bool operator==(const TFieldDef &, const TFieldDef &) = default;
};

bool HasSize(TFieldType type);

// The column definition of a field: quoted name and declared type ("VARCHAR(255)", "DATETIME").
std::string ColumnDefinition(const TFieldDef &def);
// The field type and size of a column from its declared type; ftUnknown for a type of another
// program. An INTEGER column that SQLite numbers itself is ftAutoInc.
TFieldDef FieldDefOfColumn(std::string name, std::string_view declaredType, bool autoIncrement);

// Date and time fields hold whole milliseconds since 30 December 1899 as an exact integer, so a
// value written and looked up the same way always compares equal.
bool IsDateTimeType(TFieldType type);
std::int64_t DateTimeToStored(TDateTime value);
TDateTime StoredToDateTime(std::int64_t stored);

// A value as the column of that type stores it (date-times as milliseconds).
TFieldValue ToStored(TFieldType type, const TFieldValue &value);
