/*
 * Brings the catalogue database in line with an XML schema. Each Table element is handled in
 * document order with its own TEasyTable. A missing table is created from its Field elements. An
 * existing table is opened and each field's datatype and size are compared with the live
 * definitions, and the table is restructured only when something differs. Both paths read
 * datatypes through DatatypeWords.
 */
#include "CatalogueSetUp.h"

#include "EasyTable.h"
#include "TextFunctions.h"
#include "XmlDocument.h"
#include "XmlTree.h"

#include <QFile>

#include <memory>
#include <utility>

namespace {

// The table is searched from the front, ignoring case; "int" and "integer" both give ftInteger.
constexpr std::pair<std::string_view, TFieldType> DatatypeWords[] = {
    {"autoinc", TFieldType::ftAutoInc},   {"integer", TFieldType::ftInteger}, {"int", TFieldType::ftInteger},
    {"varchar", TFieldType::ftString},    {"datetime", TFieldType::ftDateTime}, {"date", TFieldType::ftDate},
    {"time", TFieldType::ftTime},         {"text", TFieldType::ftMemo},       {"image", TFieldType::ftGraphic},
    {"float", TFieldType::ftFloat},       {"boolean", TFieldType::ftBoolean}, {"nvarchar", TFieldType::ftWideString},
};

TFieldDef SchemaFieldDef(const TxmlNode &field)
{
    const TFieldType type = FieldTypeOfDatatypeWord(GetAttr(field, "datatype"));
    // The size attribute is read only for types that have a size; every other type gets 0, so a
    // size given on such a field is ignored.
    return {GetAttr(field, "name"), type, HasSize(type) ? GetIntAttr(field, "size") : 0};
}

bool IsKey(const TxmlNode &field)
{
    // Only "True" in any letter case marks a key; any other value does not.
    return SameTextAscii(GetAttr(field, "key"), "True");
}

void CreateSchemaTable(TEasyTable &table, const TxmlNode &tableNode)
{
    int index = -1;
    while (const TxmlNode *field = FindNextChild(tableNode, "Field", index)) {
        const TFieldDef def = SchemaFieldDef(*field);
        table.FieldDefs().AddFieldDef(def.Name, def.DataType, def.Size);
        // Each key field adds its own one-field primary index named "pk". Two key fields in one
        // table give two primary indexes, and CreateTable raises "more than one primary index".
        if (IsKey(*field))
            table.IndexDefs().Add("pk", def.Name, TIndexOption::ixPrimary);
    }
    table.CreateTable();
}

// Puts the schema's type and size into the restructure definitions; true when the table has to
// change for this field.
bool MatchField(TEasyTable &table, const TFieldDef &wanted)
{
    // Names are matched ignoring ASCII case, so a schema field "filename" finds a column
    // "FileName".
    TFieldDef *current = table.RestructureFieldDefs().Find(wanted.Name);
    if (!current) {
        table.RestructureFieldDefs().AddFieldDef(wanted.Name, wanted.DataType, wanted.Size);
        return true;
    }
    bool differs = false;
    if (current->DataType != wanted.DataType) {
        current->DataType = wanted.DataType;
        differs = true;
    }
    // Size counts only for sized types, so a size change on an integer field never triggers a
    // restructure.
    if (HasSize(wanted.DataType) && current->Size != wanted.Size) {
        current->Size = wanted.Size;
        differs = true;
    }
    return differs;
}

void CheckSchemaTable(TEasyTable &table, const TxmlNode &tableNode)
{
    table.Open();
    bool differs = false;
    int index = -1;
    // MatchField is called before the ||, so every field is still matched after the first
    // difference; the other order would skip the remaining fields.
    while (const TxmlNode *field = FindNextChild(tableNode, "Field", index))
        differs = MatchField(table, SchemaFieldDef(*field)) || differs;
    // Close is needed only when nothing changed, because RestructureTable closes the table itself.
    if (differs)
        table.RestructureTable();
    else
        table.Close();
}

} // namespace

TFieldType FieldTypeOfDatatypeWord(std::string_view word)
{
    for (const auto &[name, type] : DatatypeWords)
        if (SameTextAscii(word, name))
            return type;
    throw EDatabaseError("Unknown datatype - " + std::string(word));
}

void SetUpCatalogue(TEasyDatabase &database, const std::string &schemaFileName)
{
    // CreateDatabase leaves the database connected, so SetConnected(true) then opens nothing more.
    if (!database.DatabaseFileExists())
        database.CreateDatabase();
    database.SetConnected(true);
    const std::unique_ptr<TxmlNode> schema = LoadXmlFile(QFile::decodeName(schemaFileName.c_str()));
    const TxmlNode *databaseNode = FindChild(*schema, "Database");
    // A schema with no Database element stops before any table is touched.
    if (!databaseNode)
        throw EDatabaseError("Can not open system database");
    int index = -1;
    while (const TxmlNode *tableNode = FindNextChild(*databaseNode, "Table", index)) {
        TEasyTable table(database, GetAttr(*tableNode, "name"));
        if (table.Exists())
            CheckSchemaTable(table, *tableNode);
        else
            CreateSchemaTable(table, *tableNode);
    }
}
