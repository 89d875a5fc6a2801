#pragma once

#include "sql/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sql {

// One prepared statement, finalized when it goes out of scope. A statement that failed to prepare
// is not valid: every call on it returns the preparation's result code.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return mStatement != nullptr; }
    // The preparation's result, then the last step's when it failed.
    int result() const { return mResult; }

    // Parameters count from 1.
    int bind(int index, const Value& value);
    int bindAll(const std::vector<Value>& values);
    // SQLITE_ROW while there are rows, SQLITE_DONE at the end, else the failure.
    int step();
    // Steps to the end: SQLITE_OK once done, the failure otherwise. Rows are skipped.
    int run();
    // Ready to run again with new bindings.
    int reset();

    int columnCount() const;
    const char* columnName(int column) const;
    bool isNull(int column) const;
    int64_t columnInteger(int column) const;
    double columnReal(int column) const;
    // Null columns read as "".
    std::string columnText(int column) const;
    // The column as SQLite's text, nullptr for NULL; valid until the next step.
    const char* columnRawText(int column) const;

private:
    sqlite3_stmt* mStatement = nullptr;
    int mResult = 0;
};

} // namespace sql
