#pragma once

// A temporary folder for catalogue tests, and a second, independent SQLite connection to look
// at what the engine really wrote.

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

class TCatalogueTestFolder {
public:
    std::string Path(const std::string &name) const { return QFile::encodeName(FFolder.path()).toStdString() + "/" + name; }

private:
    QTemporaryDir FFolder;
};

// Opens its own connection; Query returns a column of the first row as text.
class TRawDatabase {
public:
    explicit TRawDatabase(const std::string &fileName) { sqlite3_open_v2(fileName.c_str(), &FHandle, SQLITE_OPEN_READWRITE, nullptr); }
    ~TRawDatabase() { sqlite3_close_v2(FHandle); }
    TRawDatabase(const TRawDatabase &) = delete;
    TRawDatabase &operator=(const TRawDatabase &) = delete;

    std::string Query(const std::string &sql, int column = 0) const
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(FHandle, sql.c_str(), -1, &statement, nullptr);
        std::string result = "no row";
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            result = text ? text : "NULL";
        }
        sqlite3_finalize(statement);
        return result;
    }
    int Exec(const std::string &sql) const { return sqlite3_exec(FHandle, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3 *FHandle = nullptr;
};

inline std::string ReadBytes(const std::string &fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string &fileName, const std::string &bytes)
{
    std::ofstream(fileName, std::ios::binary) << bytes;
}
