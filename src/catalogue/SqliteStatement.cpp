/*
 * Wraps the SQLite C API with unique_ptr deleters for the connection and for statements, a
 * statement class, identifier quoting and small helpers. Every failing call raises EDatabaseError
 * carrying sqlite3_errmsg. A TStatement is prepared once, bound, stepped until Step returns false,
 * and then Reset before it runs again with new bindings.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

void TSqliteCloser::operator()(sqlite3 *handle) const
{
    // sqlite3_close_v2 defers the actual close while statements are still unfinalized, so the
    // handle may be released before its statements.
    sqlite3_close_v2(handle);
}

void RaiseSqliteError(sqlite3 *handle)
{
    throw EDatabaseError(sqlite3_errmsg(handle));
}

std::string QuoteIdentifier(std::string_view name)
{
    // SQLite would stop reading the name at a NUL, so such a name is refused.
    if (name.find('\0') != std::string_view::npos)
        throw EDatabaseError("Invalid name: it holds a NUL character");
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        // Doubling keeps the quote inside the name: a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

void TStatement::TFinalizer::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

TStatement::TStatement(sqlite3 *handle, std::string_view sql)
    : FHandle(handle)
{
    sqlite3_stmt *statement = nullptr;
    // The explicit length means sql need not end in a NUL.
    if (sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        RaiseSqliteError(handle);
    FStatement.reset(statement);
}

void TStatement::Bind(int index, const TFieldValue &value, bool asBlob)
{
    sqlite3_stmt *statement = FStatement.get();
    int result = SQLITE_OK;
    if (const auto *integer = std::get_if<std::int64_t>(&value))
        result = sqlite3_bind_int64(statement, index, *integer);
    else if (const auto *real = std::get_if<double>(&value))
        result = sqlite3_bind_double(statement, index, *real);
    else if (const auto *text = std::get_if<std::string>(&value))
        result = asBlob ? sqlite3_bind_blob64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT)
                        : sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else
        result = sqlite3_bind_null(statement, index);
    if (result != SQLITE_OK)
        RaiseSqliteError(FHandle);
}

bool TStatement::Step()
{
    const int result = sqlite3_step(FStatement.get());
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // The message is copied before the reset so that the reset cannot change it.
    const std::string message = sqlite3_errmsg(FHandle);
    sqlite3_reset(FStatement.get());
    throw EDatabaseError(message);
}

void TStatement::Reset()
{
    sqlite3_reset(FStatement.get());
    // sqlite3_reset keeps the bindings, so they are cleared here and every parameter is back to
    // NULL.
    sqlite3_clear_bindings(FStatement.get());
}

TFieldValue TStatement::Column(int index) const
{
    sqlite3_stmt *statement = FStatement.get();
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The blob pointer first, then its size: asking for the size first may convert it.
        const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, index));
        // A zero-length value gives a null pointer, which becomes an empty string.
        return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    }
    default:
        // SQLITE_NULL yields monostate.
        return std::monostate{};
    }
}

int TStatement::ColumnCount() const
{
    return sqlite3_column_count(FStatement.get());
}

void Execute(sqlite3 *handle, std::string_view sql)
{
    TStatement statement(handle, sql);
    // Rows are drained only so that the statement runs to completion.
    while (statement.Step()) {
    }
}

bool IsAutoIncrement(sqlite3 *handle, const std::string &table, const std::string &column)
{
    int autoIncrement = 0;
    // Looks in the "main" schema only; a table or column that is not there raises.
    if (sqlite3_table_column_metadata(handle, "main", table.c_str(), column.c_str(), nullptr, nullptr, nullptr, nullptr,
                                      &autoIncrement)
        != SQLITE_OK)
        RaiseSqliteError(handle);
    return autoIncrement != 0;
}

std::int64_t LastInsertRowId(sqlite3 *handle)
{
    // The rowid of the latest successful insert on this connection, whichever statement made it.
    return sqlite3_last_insert_rowid(handle);
}
