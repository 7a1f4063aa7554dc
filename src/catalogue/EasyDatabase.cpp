#include "EasyDatabase.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace {

// How long a write waits for another process's transaction before "database is locked".
constexpr int BusyTimeoutMs = 1000;

// The user's read-only mark on the file; SQLite alone would ignore it when run by root.
bool IsWriteProtected(const std::string &fileName)
{
    struct stat status {};
    return ::stat(fileName.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

TEasyDatabase::TEasyDatabase(std::string databaseName)
    : FDatabaseName(std::move(databaseName))
{
}

void TEasyDatabase::SetFileName(std::string fileName)
{
    FHandle.reset();
    FFileName = std::move(fileName);
}

bool TEasyDatabase::DatabaseFileExists() const
{
    struct stat status {};
    return !FFileName.empty() && ::stat(FFileName.c_str(), &status) == 0;
}

void TEasyDatabase::CreateDatabase()
{
    FHandle.reset();
    Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void TEasyDatabase::SetConnected(bool connected)
{
    if (!connected)
        FHandle.reset();
    else if (!FHandle)
        Open(SQLITE_OPEN_READWRITE);
}

sqlite3 *TEasyDatabase::Handle() const
{
    if (!FHandle)
        throw EDatabaseError("Database " + FDatabaseName + " is not connected");
    return FHandle.get();
}

void TEasyDatabase::Open(int flags)
{
    // An empty name would make SQLite open a private temporary database.
    if (FFileName.empty())
        throw EDatabaseError("Database " + FDatabaseName + " has no file name");
    if (IsWriteProtected(FFileName))
        throw EDatabaseError(sqlite3_errstr(SQLITE_READONLY));
    sqlite3 *raw = nullptr;
    const int result = sqlite3_open_v2(FFileName.c_str(), &raw, flags, nullptr);
    TSqliteHandle handle(raw);
    if (result != SQLITE_OK) {
        if (!raw)
            throw EDatabaseError(sqlite3_errstr(result));
        RaiseSqliteError(raw);
    }
    if (sqlite3_db_readonly(raw, "main") == 1)
        throw EDatabaseError(sqlite3_errstr(SQLITE_READONLY));
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    // Reading the schema proves the file is a database before anything is written to it.
    Execute(raw, "SELECT count(*) FROM sqlite_schema");
    Execute(raw, "PRAGMA journal_mode=WAL");
    Execute(raw, "PRAGMA synchronous=FULL");
    FHandle = std::move(handle);
}

TTransaction::TTransaction(TEasyDatabase &database)
    : FHandle(database.Handle())
{
    Execute(FHandle, "BEGIN IMMEDIATE");
}

TTransaction::~TTransaction()
{
    if (FOpen)
        sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
}

void TTransaction::Commit()
{
    Execute(FHandle, "COMMIT");
    FOpen = false;
}

TReadTransaction::TReadTransaction(TEasyDatabase &database)
    : FHandle(database.Handle())
    , FOpen(sqlite3_get_autocommit(FHandle) != 0)
{
    if (FOpen)
        Execute(FHandle, "BEGIN DEFERRED");
}

TReadTransaction::~TReadTransaction()
{
    if (FOpen)
        sqlite3_exec(FHandle, "COMMIT", nullptr, nullptr, nullptr);
}
