/*
 * Wraps a raw sqlite3 handle so that one object owns it and calls on a closed connection give a
 * plain answer instead of reaching SQLite. open() sets the handle and close() clears it; the
 * methods between them check it, or leave that to Statement, which turns a null handle into
 * SQLITE_MISUSE. run() and queryInteger() build a short-lived Statement through prepare(). A
 * failed open keeps its message in mOpenError, since no handle is left to ask.
 */
#include "sql/Connection.h"

#include <sqlite3.h>

#include <cstdio>
#include <utility>

namespace sql {

Connection::~Connection() {
    close();
}

Connection::Connection(Connection&& other) noexcept
    : mDb(std::exchange(other.mDb, nullptr)), mOpenError(std::move(other.mOpenError)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    // Without this test, assigning a connection to itself would close the handle it is meant to
    // keep.
    if (this != &other) {
        close();
        mDb = std::exchange(other.mDb, nullptr);
        mOpenError = std::move(other.mOpenError);
    }
    return *this;
}

int Connection::open(const std::string& path, int flags) {
    close();
    mOpenError.clear();
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        // SQLite mostly hands back a handle even when opening fails. The message lives in it, so
        // it is copied before the handle is closed.
        mOpenError = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return result;
    }
    mDb = db;
    return SQLITE_OK;
}

int Connection::openImmutable(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        // In a URI these three would start an escape, the query or the fragment. The path a?b.db
        // becomes file:a%3Fb.db?immutable=1.
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return open(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

int Connection::close() {
    // close_v2 finalizes the connection once any statement still alive is finalized.
    const int result = mDb != nullptr ? sqlite3_close_v2(mDb) : SQLITE_OK;
    mDb = nullptr;
    return result;
}

bool Connection::isReadOnly() const {
    return mDb != nullptr && sqlite3_db_readonly(mDb, "main") == 1;
}

int Connection::exec(const std::string& sql, RowCallback callback, void* data) {
    if (mDb == nullptr) {
        return SQLITE_MISUSE;
    }
    return sqlite3_exec(mDb, sql.c_str(), callback, data, nullptr);
}

Statement Connection::prepare(std::string_view sql) const {
    return Statement(mDb, sql);
}

int Connection::run(std::string_view sql, const std::vector<Value>& params) {
    Statement statement = prepare(sql);
    if (statement.isValid()) {
        statement.bindAll(params);
    }
    return statement.run();
}

int Connection::queryInteger(std::string_view sql, int64_t& value, const std::vector<Value>& params) {
    Statement statement = prepare(sql);
    if (statement.bindAll(params) != SQLITE_OK) {
        // bindAll() stored its failure, or the preparation's, so result() has it in both cases.
        return statement.result();
    }
    const int step = statement.step();
    if (step == SQLITE_ROW) {
        value = statement.columnInteger(0);
        return SQLITE_OK;
    }
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

void Connection::setBusyTimeout(int milliseconds) {
    if (mDb != nullptr) {
        sqlite3_busy_timeout(mDb, milliseconds);
    }
}

int Connection::changes() const {
    return mDb != nullptr ? sqlite3_changes(mDb) : 0;
}

int64_t Connection::lastInsertRowid() const {
    return mDb != nullptr ? sqlite3_last_insert_rowid(mDb) : 0;
}

bool Connection::inTransaction() const {
    // SQLite turns autocommit back on when it rolls back by itself, which is how Savepoint and
    // Transaction notice that their work is gone.
    return mDb != nullptr && sqlite3_get_autocommit(mDb) == 0;
}

std::string Connection::errorMessage() const {
    if (mDb == nullptr) {
        return mOpenError.empty() ? "database not open" : mOpenError;
    }
    return sqlite3_errmsg(mDb);
}

} // namespace sql
