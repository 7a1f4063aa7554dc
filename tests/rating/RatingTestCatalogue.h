#pragma once

// A new catalogue file for rating tests, with the table "Images": the store's four columns and
// one more of its own ("Comment"), which the store must leave alone.

#include "EasyTable.h"

#include <string>

inline void CreateRatingCatalogue(TEasyDatabase &database, const std::string &fileName)
{
    database.SetFileName(fileName);
    database.CreateDatabase();
    TEasyTable table(database, "Images");
    table.FieldDefs().AddFieldDef("FileName", TFieldType::ftString, 255);
    table.FieldDefs().AddFieldDef("FileSize", TFieldType::ftInteger);
    table.FieldDefs().AddFieldDef("FileDate", TFieldType::ftDateTime);
    table.FieldDefs().AddFieldDef("Rating", TFieldType::ftInteger);
    table.FieldDefs().AddFieldDef("Comment", TFieldType::ftString, 80);
    table.CreateTable();
}
