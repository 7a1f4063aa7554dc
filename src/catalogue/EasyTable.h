#pragma once

// A table of the catalogue database as a data set: definitions to create or restructure it,
// and a current record to locate, append, edit, post and delete. Each post and delete is
// committed when it returns (unless the caller holds a TTransaction).

#include "EasyDatabase.h"
#include "FieldTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TFieldDefs {
public:
    void AddFieldDef(std::string name, TFieldType dataType, int size = 0);
    // By name, ignoring the case of A to Z as SQLite does; null when absent.
    TFieldDef *Find(std::string_view name);
    const TFieldDef *Find(std::string_view name) const;
    void Clear();

    std::vector<TFieldDef>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TFieldDef>::const_iterator end() const { return FItems.end(); }
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<TFieldDef> FItems;
};

enum class TIndexOption { ixNone, ixPrimary };

struct TIndexDef {
    std::string Name;
    std::string Fields; // field names separated by ";"
    TIndexOption Options = TIndexOption::ixNone;
};

class TIndexDefs {
public:
    void Add(std::string name, std::string fields, TIndexOption options);
    void Clear();

    std::vector<TIndexDef>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TIndexDef>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TIndexDef> FItems;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TEasyTable;

// One field of the current record. Values are set only while the table edits or inserts.
class TField {
public:
    TField(const TEasyTable &table, TFieldDef def);

    const std::string &FieldName() const { return FDef.Name; }
    TFieldType DataType() const { return FDef.DataType; }
    int Size() const { return FDef.Size; }

    bool IsNull() const;
    // An empty value reads as 0 (or empty text); text that is no number reads as 0.
    int AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    std::string AsString() const;

    void SetAsInteger(int value);
    void SetAsFloat(double value);
    void SetAsDateTime(TDateTime value);
    void SetAsString(std::string value);
    void Clear();

private:
    friend class TEasyTable;
    void Assign(const TFieldValue &value);

    const TEasyTable *FTable;
    TFieldDef FDef;
    TFieldValue FValue; // as stored
};

class TEasyTable {
public:
    TEasyTable(TEasyDatabase &database, std::string tableName);
    TEasyTable(const TEasyTable &) = delete;
    TEasyTable &operator=(const TEasyTable &) = delete;

    const std::string &TableName() const { return FTableName; }
    TEasyDatabase &Database() const { return FDatabase; }
    bool Exists() const;

    // Definitions for CreateTable.
    TFieldDefs &FieldDefs() { return FFieldDefs; }
    TIndexDefs &IndexDefs() { return FIndexDefs; }
    void CreateTable();

    void Open();
    void Close();
    bool Active() const { return FState != TDataSetState::dsInactive; }
    TDataSetState State() const { return FState; }

    TField *FindField(std::string_view name);
    TField &FieldByName(std::string_view name);

    // While the table is open these hold its fields; change or append to them, then
    // RestructureTable (which closes the table) rebuilds it with every record kept.
    TFieldDefs &RestructureFieldDefs() { return FRestructureFieldDefs; }
    void RestructureTable();

    // Makes the first record whose fields (names separated by ";") equal the values exactly the
    // current record. The engine keeps an index over those fields, so no look-up scans the table.
    bool Locate(std::string_view keyFields, const std::vector<TFieldValue> &keyValues);
    void Append();
    void Edit();
    // Writes the record being appended or edited; the table is back in browse mode afterwards,
    // also when the write failed.
    void Post();
    void Delete();
    std::int64_t RecordCount() const;

    // Raises unless the table appends or edits a record.
    void RequireEditing() const;

private:
    // A prepared look-up over some fields, with their positions in the record.
    struct TLocator {
        TStatement statement;
        std::vector<size_t> fields;
    };
    struct TTableInfo {
        TFieldDefs fields;
        std::vector<std::string> primaryKey;
    };

    sqlite3 *Handle() const { return FDatabase.Handle(); }
    void RequireActive() const;
    void RequireCurrentRecord() const;
    TTableInfo ReadTableInfo() const;
    std::vector<std::string> ReadIndexSql() const;
    bool OnlyAddsFields(const TFieldDefs &current) const;
    void AddFields(const TFieldDefs &current);
    void RebuildTable(const TTableInfo &current);
    std::string SelectSql(std::string_view where) const;
    TLocator &FindLocator(std::string_view keyFields);
    void LoadRecord(const TStatement &statement);
    void ReloadRecord();
    void BindFields(TStatement &statement) const;

    TEasyDatabase &FDatabase;
    std::string FTableName;
    TFieldDefs FFieldDefs;
    TIndexDefs FIndexDefs;
    TFieldDefs FRestructureFieldDefs;
    std::vector<TField> FFields;
    std::optional<std::int64_t> FRowId;
    TDataSetState FState = TDataSetState::dsInactive;
    std::map<std::string, TLocator, std::less<>> FLocators;
};
