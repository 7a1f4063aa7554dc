#pragma once

// Brings the catalogue database in line with its schema file ("Database.XML"): creates the
// database file when it is missing, connects it, creates every table the schema names and adds
// or changes the fields of existing ones, keeping their records. Fields are never removed;
// keys count only when a table is created.
//
// <Database>
//   <Table name="Images">
//     <Field name="FileName" datatype="varchar" size="255" key="False" />
//
// Raises EDatabaseError "Can not open system database" when the schema has no "Database"
// element, "Unknown datatype - WORD" for a datatype word it does not know, and the engine's
// own errors.

#include "EasyDatabase.h"
#include "FieldTypes.h"

#include <string>
#include <string_view>

void SetUpCatalogue(TEasyDatabase &database, const std::string &schemaFileName);

// The field type of a schema datatype word, compared ignoring the case of A to Z.
TFieldType FieldTypeOfDatatypeWord(std::string_view word);
