#pragma once

#include "sql/Statement.h"
#include "sql/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace sql {

// One owned SQLite connection, closed when it goes out of scope. Every call returns SQLite's result
// code; errorMessage() says why the last one failed, for the caller to log.
class Connection {
public:
    // sqlite3_exec's row callback: user data, column count, values, names.
    using RowCallback = int (*)(void*, int, char**, char**);

    Connection() = default;
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // flags: SQLITE_OPEN_READONLY, or SQLITE_OPEN_READWRITE with SQLITE_OPEN_CREATE as wanted. A
    // connection already open is closed first; on failure none stays open.
    int open(const std::string& path, int flags);
    // Read-only, taking the file as it is (SQLite's immutable=1): for a file in a folder that
    // cannot be written, where a write-ahead log's index file cannot be made. Whatever another
    // process writes meanwhile is not seen.
    int openImmutable(const std::string& path);
    int close();
    bool isOpen() const { return mDb != nullptr; }
    // Opened without write access (asked for, or all SQLite would give).
    bool isReadOnly() const;
    sqlite3* handle() const { return mDb; }

    // SQL text, one statement or several; rows go to callback when given.
    int exec(const std::string& sql, RowCallback callback = nullptr, void* data = nullptr);
    Statement prepare(std::string_view sql) const;
    // One statement with its parameters bound in order, run to its end; rows are not read.
    int run(std::string_view sql, const std::vector<Value>& params = {});
    // The first column of the first row as an integer; the result is SQLITE_OK with value untouched
    // when there is no row.
    int queryInteger(std::string_view sql, int64_t& value, const std::vector<Value>& params = {});

    void setBusyTimeout(int milliseconds);
    int changes() const;
    int64_t lastInsertRowid() const;
    // A transaction or savepoint is open.
    bool inTransaction() const;
    std::string errorMessage() const;

private:
    sqlite3* mDb = nullptr;
    std::string mOpenError;
};

} // namespace sql
