/*
 * Gives SQLite tables a record-at-a-time interface. Field and index definitions build CREATE TABLE
 * statements. An open table holds one TField per column and a current record identified by its
 * rowid, and its state (inactive, browse, edit or insert) decides which calls are allowed. Values
 * are TFieldValue variants that ToStored converts for each field type on assignment and binding.
 * Restructuring compares the wanted definitions, which Open seeds from the live columns, with the
 * table, then either adds columns or rebuilds the table in one transaction. Locate prepares one
 * statement per key-field text and keeps it until Close.
 */
#include "EasyTable.h"

#include "TextFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Words are numbered from 1: "Name;Size" gives {"Name", "Size"}.
std::vector<std::string> SplitFieldNames(std::string_view fields)
{
    const TCharSet semicolon = CharSet(";");
    std::vector<std::string> names;
    for (int i = 1, count = WordCount(fields, semicolon); i <= count; ++i)
        names.push_back(ExtractWord(fields, i, semicolon));
    return names;
}

std::string QuotedList(const std::vector<std::string> &names)
{
    std::string list;
    for (const std::string &name : names)
        list += (list.empty() ? "" : ", ") + QuoteIdentifier(name);
    return list;
}

std::string CreateTableSql(const std::string &table, const TFieldDefs &fields, const std::vector<std::string> &primaryKey)
{
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table) + " (";
    bool first = true;
    for (const TFieldDef &def : fields) {
        sql += (first ? "" : ", ") + ColumnDefinition(def);
        first = false;
    }
    // An autoincrement field is its table's primary key already.
    const TFieldDef *single = primaryKey.size() == 1 ? fields.Find(primaryKey.front()) : nullptr;
    // A key of {"Id"} where Id is an integer, or a key of two fields, still gets the clause; only
    // a lone autoincrement key leaves it out.
    if (!primaryKey.empty() && !(single && single->DataType == TFieldType::ftAutoInc))
        sql += ", PRIMARY KEY (" + QuotedList(primaryKey) + ")";
    return sql + ")";
}

std::string CreateIndexSql(const std::string &index, const std::string &table, const std::vector<std::string> &fields)
{
    // IF NOT EXISTS lets FindLocator issue this on every new locator without failing when an
    // earlier run already made the index.
    return "CREATE INDEX IF NOT EXISTS " + QuoteIdentifier(index) + " ON " + QuoteIdentifier(table) + " ("
           + QuotedList(fields) + ")";
}

// Placeholders(3) gives "?, ?, ?", and 0 gives "".
std::string Placeholders(size_t count)
{
    std::string list;
    for (size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

template <typename T>
T ParseNumber(const std::string &text)
{
    T value{};
    // The result of from_chars is not checked: text that does not start with a number leaves the
    // value at 0, and "12abc" gives 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

void TFieldDefs::AddFieldDef(std::string name, TFieldType dataType, int size)
{
    // Duplicates are not checked; Find returns the first of them.
    FItems.push_back({std::move(name), dataType, size});
}

TFieldDef *TFieldDefs::Find(std::string_view name)
{
    // The match ignores ASCII case and returns the first definition that matches.
    const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const TFieldDef &def) { return SameTextAscii(def.Name, name); });
    return found == FItems.end() ? nullptr : &*found;
}

const TFieldDef *TFieldDefs::Find(std::string_view name) const
{
    // Shares the search with the non-const overload and hands the result back as const.
    return const_cast<TFieldDefs *>(this)->Find(name);
}

void TFieldDefs::Clear()
{
    FItems.clear();
}

void TIndexDefs::Add(std::string name, std::string fields, TIndexOption options)
{
    FItems.push_back({std::move(name), std::move(fields), options});
}

void TIndexDefs::Clear()
{
    FItems.clear();
}

TField::TField(const TEasyTable &table, TFieldDef def)
    : FTable(&table), FDef(std::move(def))
{
}

bool TField::IsNull() const
{
    // Null is the monostate alternative, which Clear, Append and Delete set.
    return std::holds_alternative<std::monostate>(FValue);
}

int TField::AsInteger() const
{
    if (const auto *integer = std::get_if<std::int64_t>(&FValue))
        return static_cast<int>(*integer);
    // Other values go through AsFloat and are truncated toward zero: 2.9 gives 2, -2.9 gives -2,
    // the text "3.7" gives 3, and null gives 0.
    return static_cast<int>(std::trunc(AsFloat()));
}

double TField::AsFloat() const
{
    if (const auto *integer = std::get_if<std::int64_t>(&FValue))
        return static_cast<double>(*integer);
    if (const auto *real = std::get_if<double>(&FValue))
        return *real;
    if (const auto *text = std::get_if<std::string>(&FValue))
        return ParseNumber<double>(*text);
    return 0;
}

TDateTime TField::AsDateTime() const
{
    const auto *stored = std::get_if<std::int64_t>(&FValue);
    // Only an integer stored in a date or time field goes through StoredToDateTime; every other
    // value is read as a number.
    return stored && IsDateTimeType(FDef.DataType) ? StoredToDateTime(*stored) : AsFloat();
}

std::string TField::AsString() const
{
    if (const auto *text = std::get_if<std::string>(&FValue))
        return *text;
    if (const auto *integer = std::get_if<std::int64_t>(&FValue))
        return std::to_string(*integer);
    if (const auto *real = std::get_if<double>(&FValue)) {
        char buffer[32];
        // to_chars with no format writes the shortest text that reads back to the same double, so
        // 0.1 gives "0.1".
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, *real).ptr);
    }
    return "";
}

void TField::SetAsInteger(int value)
{
    Assign(static_cast<std::int64_t>(value));
}

void TField::SetAsFloat(double value)
{
    Assign(value);
}

void TField::SetAsDateTime(TDateTime value)
{
    Assign(value);
}

void TField::SetAsString(std::string value)
{
    Assign(std::move(value));
}

void TField::Clear()
{
    Assign(std::monostate{});
}

void TField::Assign(const TFieldValue &value)
{
    FTable->RequireEditing();
    // The mode is checked first, so setting a field outside Edit or Append throws and leaves the
    // value unchanged.
    FValue = ToStored(FDef.DataType, value);
}

TEasyTable::TEasyTable(TEasyDatabase &database, std::string tableName)
    : FDatabase(database), FTableName(std::move(tableName))
{
}

bool TEasyTable::Exists() const
{
    // Table names are compared without case, like field names elsewhere; Step is true when a row
    // exists.
    TStatement statement(Handle(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    statement.Bind(1, FTableName);
    return statement.Step();
}

void TEasyTable::CreateTable()
{
    std::vector<std::string> primaryKey;
    // At most one primary index is allowed. Each other index gets the table name as a prefix, so
    // index "Date" on "Images" becomes "Images_Date".
    for (const TIndexDef &index : FIndexDefs) {
        if (index.Options != TIndexOption::ixPrimary)
            continue;
        if (!primaryKey.empty())
            throw EDatabaseError("Table " + FTableName + " has more than one primary index");
        primaryKey = SplitFieldNames(index.Fields);
    }
    // The table and its indexes are made in one transaction, so a failure leaves neither behind.
    TTransaction transaction(FDatabase);
    Execute(Handle(), CreateTableSql(FTableName, FFieldDefs, primaryKey));
    for (const TIndexDef &index : FIndexDefs)
        if (index.Options != TIndexOption::ixPrimary)
            Execute(Handle(), CreateIndexSql(FTableName + "_" + index.Name, FTableName, SplitFieldNames(index.Fields)));
    transaction.Commit();
}

void TEasyTable::Open()
{
    // Opening an active table does nothing, so the restructure definitions are not reset by a
    // second Open.
    if (Active())
        return;
    TTableInfo info = ReadTableInfo();
    for (const TFieldDef &def : info.fields)
        FFields.emplace_back(*this, def);
    // The restructure definitions start as the live columns; MatchField then edits or extends them
    // before RestructureTable reads them.
    FRestructureFieldDefs = std::move(info.fields);
    FRowId.reset();
    FState = TDataSetState::dsBrowse;
}

void TEasyTable::Close()
{
    // Locators hold prepared statements that name every column, so they are dropped with the
    // fields.
    FLocators.clear();
    FFields.clear();
    FRowId.reset();
    FState = TDataSetState::dsInactive;
}

TField *TEasyTable::FindField(std::string_view name)
{
    const auto found = std::find_if(FFields.begin(), FFields.end(), [&](const TField &field) { return SameTextAscii(field.FieldName(), name); });
    return found == FFields.end() ? nullptr : &*found;
}

TField &TEasyTable::FieldByName(std::string_view name)
{
    if (TField *field = FindField(name))
        return *field;
    throw EDatabaseError("Field " + std::string(name) + " not found in table " + FTableName);
}

void TEasyTable::RestructureTable()
{
    // Closes first so no kept statement refers to the old table, then reads the live columns
    // again.
    Close();
    const TTableInfo current = ReadTableInfo();
    if (OnlyAddsFields(current.fields))
        AddFields(current.fields);
    else
        RebuildTable(current);
}

bool TEasyTable::Locate(std::string_view keyFields, const std::vector<TFieldValue> &keyValues)
{
    RequireActive();
    TLocator &locator = FindLocator(keyFields);
    // Each key field needs exactly one value: "Name;Size" with one value throws.
    if (locator.fields.size() != keyValues.size())
        throw EDatabaseError("Locate over " + std::string(keyFields) + " needs one value per field");
    // An Edit or Append still pending is dropped without being posted.
    FState = TDataSetState::dsBrowse;
    for (size_t i = 0; i < keyValues.size(); ++i) {
        const TFieldType type = FFields[locator.fields[i]].DataType();
        // Values are converted to each field's stored form, so they compare as the stored values
        // do.
        locator.statement.Bind(static_cast<int>(i) + 1, ToStored(type, keyValues[i]), type == TFieldType::ftGraphic);
    }
    const bool found = locator.statement.Step();
    // When nothing matches, the current record and the field values stay as they were.
    if (found)
        LoadRecord(locator.statement);
    // The reset lets the kept statement be bound and stepped again by the next Locate.
    locator.statement.Reset();
    return found;
}

void TEasyTable::Append()
{
    RequireActive();
    for (TField &field : FFields)
        field.FValue = std::monostate{};
    FRowId.reset();
    FState = TDataSetState::dsInsert;
}

void TEasyTable::Edit()
{
    RequireCurrentRecord();
    FState = TDataSetState::dsEdit;
}

void TEasyTable::Post()
{
    RequireEditing();
    const bool inserting = FState == TDataSetState::dsInsert;
    FState = TDataSetState::dsBrowse;
    std::vector<std::string> names;
    for (const TField &field : FFields)
        names.push_back(field.FieldName());
    if (inserting) {
        TStatement insert(Handle(), "INSERT INTO " + QuoteIdentifier(FTableName) + " (" + QuotedList(names) + ") VALUES ("
                                        + Placeholders(names.size()) + ")");
        BindFields(insert);
        insert.Step();
        // Post then reads the row back, so the fields hold what the table stored.
        FRowId = LastInsertRowId(Handle());
    } else {
        std::string assignments;
        for (const std::string &name : names)
            assignments += (assignments.empty() ? "" : ", ") + QuoteIdentifier(name) + " = ?";
        TStatement update(Handle(), "UPDATE " + QuoteIdentifier(FTableName) + " SET " + assignments + " WHERE rowid = ?");
        BindFields(update);
        // The rowid is the parameter after the field values: with 3 fields it is parameter 4.
        update.Bind(static_cast<int>(FFields.size()) + 1, *FRowId);
        update.Step();
    }
    ReloadRecord();
}

void TEasyTable::Delete()
{
    RequireCurrentRecord();
    FState = TDataSetState::dsBrowse;
    TStatement statement(Handle(), "DELETE FROM " + QuoteIdentifier(FTableName) + " WHERE rowid = ?1");
    statement.Bind(1, *FRowId);
    statement.Step();
    // After a delete there is no current record until Locate or Post makes one.
    FRowId.reset();
    for (TField &field : FFields)
        field.FValue = std::monostate{};
}

std::int64_t TEasyTable::RecordCount() const
{
    TStatement statement(Handle(), "SELECT count(*) FROM " + QuoteIdentifier(FTableName));
    statement.Step();
    // count(*) gives an integer, so the int64 alternative is always there.
    return std::get<std::int64_t>(statement.Column(0));
}

void TEasyTable::RequireEditing() const
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        throw EDatabaseError("Table " + FTableName + " is not in edit or insert mode");
}

void TEasyTable::RequireActive() const
{
    if (!Active())
        throw EDatabaseError("Table " + FTableName + " is not open");
}

void TEasyTable::RequireCurrentRecord() const
{
    RequireActive();
    if (!FRowId)
        throw EDatabaseError("Table " + FTableName + " has no current record");
}

TEasyTable::TTableInfo TEasyTable::ReadTableInfo() const
{
    TTableInfo info;
    std::vector<std::pair<std::int64_t, std::string>> keyColumns;
    // pk is a column's 1-based position in the primary key and 0 for other columns; cid is the
    // declared column order.
    TStatement columns(Handle(), "SELECT name, type, pk FROM pragma_table_info(?1) ORDER BY cid");
    columns.Bind(1, FTableName);
    while (columns.Step()) {
        const std::string name = std::get<std::string>(columns.Column(0));
        const TFieldValue type = columns.Column(1);
        // A type that is not text is passed on as an empty string.
        const TFieldDef def = FieldDefOfColumn(name, std::holds_alternative<std::string>(type) ? std::get<std::string>(type) : "",
                                               IsAutoIncrement(Handle(), FTableName, name));
        info.fields.AddFieldDef(def.Name, def.DataType, def.Size);
        if (const std::int64_t position = std::get<std::int64_t>(columns.Column(2)); position > 0)
            keyColumns.emplace_back(position, name);
    }
    if (info.fields.Count() == 0)
        throw EDatabaseError("no such table: " + FTableName);
    // Sorting by key position restores the key order: (2, "B") and (1, "A") give A, B.
    std::sort(keyColumns.begin(), keyColumns.end());
    for (const auto &[position, name] : keyColumns)
        info.primaryKey.push_back(name);
    return info;
}

std::vector<std::string> TEasyTable::ReadIndexSql() const
{
    // Indexes with no SQL, which SQLite makes itself for keys, are left out; the new table's own
    // definition makes them again.
    TStatement statement(Handle(), "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL");
    statement.Bind(1, FTableName);
    std::vector<std::string> sql;
    while (statement.Step())
        sql.push_back(std::get<std::string>(statement.Column(0)));
    return sql;
}

bool TEasyTable::OnlyAddsFields(const TFieldDefs &current) const
{
    // A live column that is missing from the wanted definitions, or that differs in type or size,
    // forces a rebuild.
    for (const TFieldDef &field : current) {
        const TFieldDef *wanted = FRestructureFieldDefs.Find(field.Name);
        if (!wanted || wanted->DataType != field.DataType || wanted->Size != field.Size)
            return false;
    }
    // SQLite cannot add a primary-key column to a table that exists.
    return std::none_of(FRestructureFieldDefs.begin(), FRestructureFieldDefs.end(),
                        [&](const TFieldDef &def) { return !current.Find(def.Name) && def.DataType == TFieldType::ftAutoInc; });
}

void TEasyTable::AddFields(const TFieldDefs &current)
{
    TTransaction transaction(FDatabase);
    // New columns are added in the wanted order, after the existing ones.
    for (const TFieldDef &def : FRestructureFieldDefs)
        if (!current.Find(def.Name))
            Execute(Handle(), "ALTER TABLE " + QuoteIdentifier(FTableName) + " ADD COLUMN " + ColumnDefinition(def));
    transaction.Commit();
}

// Builds the table anew under a passing name, copies every record, and puts it in the old
// table's place with the old indexes, all in one transaction.
void TEasyTable::RebuildTable(const TTableInfo &current)
{
    TTransaction transaction(FDatabase);
    const std::vector<std::string> indexSql = ReadIndexSql();
    // "Images" is rebuilt as "Images_restructure".
    const std::string rebuilt = FTableName + "_restructure";
    std::vector<std::string> kept;
    // Only columns both wanted and present are copied; new columns start empty in every copied
    // record.
    for (const TFieldDef &def : FRestructureFieldDefs)
        if (current.fields.Find(def.Name))
            kept.push_back(def.Name);
    // The live primary key is kept, so the wanted definitions never change a table's key.
    Execute(Handle(), CreateTableSql(rebuilt, FRestructureFieldDefs, current.primaryKey));
    Execute(Handle(), "INSERT INTO " + QuoteIdentifier(rebuilt) + " (" + QuotedList(kept) + ") SELECT " + QuotedList(kept)
                          + " FROM " + QuoteIdentifier(FTableName));
    // Dropping the old table drops its indexes, which the saved statements then make again on the
    // renamed table.
    Execute(Handle(), "DROP TABLE " + QuoteIdentifier(FTableName));
    Execute(Handle(), "ALTER TABLE " + QuoteIdentifier(rebuilt) + " RENAME TO " + QuoteIdentifier(FTableName));
    for (const std::string &sql : indexSql)
        Execute(Handle(), sql);
    transaction.Commit();
}

std::string TEasyTable::SelectSql(std::string_view where) const
{
    std::string sql = "SELECT rowid";
    for (const TField &field : FFields)
        sql += ", " + QuoteIdentifier(field.FieldName());
    return sql + " FROM " + QuoteIdentifier(FTableName) + " WHERE " + std::string(where);
}

// The look-up index holds the key fields and then the table's other fields, so that a look-up
// reads the whole record from the index alone.
TEasyTable::TLocator &TEasyTable::FindLocator(std::string_view keyFields)
{
    // Locators are keyed by the exact text, so "Name;Size" and "name;size" prepare two statements.
    if (const auto cached = FLocators.find(keyFields); cached != FLocators.end())
        return cached->second;
    std::vector<size_t> positions;
    std::vector<std::string> keyNames;
    // Key conditions use "IS ?", so a null key value matches rows whose field is null, which "= ?"
    // never does.
    std::string where;
    for (const std::string &name : SplitFieldNames(keyFields)) {
        const TField &field = FieldByName(name);
        // FFields is a vector, so the pointer difference is the field's position in it.
        positions.push_back(static_cast<size_t>(&field - FFields.data()));
        keyNames.push_back(field.FieldName());
        where += (where.empty() ? "" : " AND ") + QuoteIdentifier(field.FieldName()) + " IS ?";
    }
    // For table "Images" and key "FileName" the index is "Images_by_FileName", over FileName
    // followed by every other field.
    std::string indexName = FTableName + "_by";
    std::vector<std::string> indexed = keyNames;
    for (const std::string &name : keyNames)
        indexName += "_" + name;
    for (const TField &field : FFields)
        if (std::find(keyNames.begin(), keyNames.end(), field.FieldName()) == keyNames.end())
            indexed.push_back(field.FieldName());
    Execute(Handle(), CreateIndexSql(indexName, FTableName, indexed));
    // LIMIT 1 makes Locate land on the first matching row only.
    TLocator locator{TStatement(Handle(), SelectSql(where + " LIMIT 1")), std::move(positions)};
    return FLocators.emplace(std::string(keyFields), std::move(locator)).first->second;
}

void TEasyTable::LoadRecord(const TStatement &statement)
{
    // Column 0 is the rowid that SelectSql puts first, and the fields follow in FFields order.
    FRowId = std::get<std::int64_t>(statement.Column(0));
    for (size_t i = 0; i < FFields.size(); ++i)
        FFields[i].FValue = statement.Column(static_cast<int>(i) + 1);
}

void TEasyTable::ReloadRecord()
{
    TStatement statement(Handle(), SelectSql("rowid = ?1"));
    statement.Bind(1, *FRowId);
    // When the row is gone, the fields keep their current values.
    if (statement.Step())
        LoadRecord(statement);
}

void TEasyTable::BindFields(TStatement &statement) const
{
    // Parameters 1 to n follow FFields order, matching the column lists that Post builds from the
    // same vector.
    for (size_t i = 0; i < FFields.size(); ++i)
        statement.Bind(static_cast<int>(i) + 1, FFields[i].FValue, FFields[i].DataType() == TFieldType::ftGraphic);
}
