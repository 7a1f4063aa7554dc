#pragma once

// RAII handles over SQLite for the catalogue engine: a connection, a prepared statement, and
// identifier quoting. Every failure raises EDatabaseError with SQLite's message.

#include "DatabaseError.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// A stored value: none (NULL), an integer, a floating-point number, or text (bytes; blobs too).
using TFieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct TSqliteCloser {
    void operator()(sqlite3 *handle) const;
};
using TSqliteHandle = std::unique_ptr<sqlite3, TSqliteCloser>;

// The error of the last failed call on the connection.
[[noreturn]] void RaiseSqliteError(sqlite3 *handle);

// An identifier put between double quotes, inner quotes doubled, so that a name from a schema
// file is always taken as a name.
std::string QuoteIdentifier(std::string_view name);

class TStatement {
public:
    TStatement(sqlite3 *handle, std::string_view sql);

    // Parameters count from 1; text goes in as a blob when asked.
    void Bind(int index, const TFieldValue &value, bool asBlob = false);
    // True while a row is ready; false once the statement is done.
    bool Step();
    // Back to the start with the bindings cleared, ready to run again.
    void Reset();
    TFieldValue Column(int index) const;
    int ColumnCount() const;

private:
    struct TFinalizer {
        void operator()(sqlite3_stmt *statement) const;
    };
    sqlite3 *FHandle;
    std::unique_ptr<sqlite3_stmt, TFinalizer> FStatement;
};

// Runs one statement to its end, passing over any rows it returns.
void Execute(sqlite3 *handle, std::string_view sql);

// Whether SQLite numbers the column itself (INTEGER PRIMARY KEY AUTOINCREMENT).
bool IsAutoIncrement(sqlite3 *handle, const std::string &table, const std::string &column);
std::int64_t LastInsertRowId(sqlite3 *handle);
