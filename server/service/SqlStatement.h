/*
 * Wraps one prepared SQLite statement for the length of a scope: prepare in the constructor, bind,
 * step, read columns, finalize in the destructor. A failed prepare is logged and leaves the
 * statement null, which ok() and step() report.
 */
#pragma once

#include "service/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace server {

// Statements with bound parameters, finalized on every path.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql) {
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr) != SQLITE_OK) {
            Log::write(LogLevel::ERROR, std::string("store: ") + sqlite3_errmsg(db));
            mStatement = nullptr;
        }
    }
    ~SqlStatement() { sqlite3_finalize(mStatement); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return mStatement != nullptr; }
    SqlStatement& bind(int index, uint32_t value) { return bind(index, static_cast<int64_t>(value)); }
    SqlStatement& bind(int index, int64_t value) {
        sqlite3_bind_int64(mStatement, index, value);
        return *this;
    }
    SqlStatement& bind(int index, const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so value may be a temporary that is gone
        // before step().
        sqlite3_bind_text(mStatement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return ok() ? sqlite3_step(mStatement) : SQLITE_ERROR; }
    // Bindings survive a reset, so a rerun needs to bind only what changes.
    void reset() { sqlite3_reset(mStatement); }
    int64_t integer(int column) const { return sqlite3_column_int64(mStatement, column); }
    std::string text(int column) const {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
        // A NULL column reads as an empty string.
        return value != nullptr ? value : "";
    }

private:
    sqlite3_stmt* mStatement = nullptr;
};

} // namespace server
