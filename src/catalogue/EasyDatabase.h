#pragma once

// The catalogue database: one SQLite file in WAL mode, every write durable (synchronous FULL)
// once the call that made it returns.

#include "SqliteStatement.h"

#include <string>

class TEasyDatabase {
public:
    explicit TEasyDatabase(std::string databaseName = "_DATA");

    const std::string &DatabaseName() const { return FDatabaseName; }
    const std::string &FileName() const { return FFileName; }
    // Setting the file disconnects the database.
    void SetFileName(std::string fileName);

    bool DatabaseFileExists() const;
    // Makes a new, empty database file and leaves it connected. An existing file is opened, never
    // emptied.
    void CreateDatabase();

    bool Connected() const { return FHandle != nullptr; }
    // Connecting opens an existing file only. A file that is not a database, is write-protected
    // or is locked by another process raises the engine's message and stays untouched.
    void SetConnected(bool connected);

    // The open connection, for the tables of this database; raises when not connected.
    sqlite3 *Handle() const;

private:
    void Open(int flags);

    std::string FDatabaseName;
    std::string FFileName;
    TSqliteHandle FHandle;
};

// A write transaction: committed by Commit, rolled back when left without it.
class TTransaction {
public:
    explicit TTransaction(TEasyDatabase &database);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    void Commit();

private:
    sqlite3 *FHandle;
    bool FOpen = true;
};

// A read transaction: the reads inside it see one state of the database and take the file's lock
// once, not once per statement. Inside a transaction already open it adds nothing. It ends when
// it goes out of scope.
class TReadTransaction {
public:
    explicit TReadTransaction(TEasyDatabase &database);
    ~TReadTransaction();
    TReadTransaction(const TReadTransaction &) = delete;
    TReadTransaction &operator=(const TReadTransaction &) = delete;

private:
    sqlite3 *FHandle;
    bool FOpen;
};
