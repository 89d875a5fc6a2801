/*
 * Owns a sqlite3_stmt from preparation to finalizing and keeps the result code that explains a
 * failure. The usual order is bind, step until the rows end while reading columns between steps,
 * then reset() before another round. mStatement is null after a failed preparation or a move, and
 * each method checks for that before it calls SQLite with it. Column reads then give zero, null or
 * an empty string instead of an error.
 */
#include "sql/Statement.h"

#include <sqlite3.h>

#include <utility>

namespace sql {

Statement::Statement(sqlite3* db, std::string_view sql) {
    if (db == nullptr) {
        mResult = SQLITE_MISUSE;
        return;
    }
    mResult = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &mStatement, nullptr);
    // SQLite reports success with no statement for such text, so it is turned into a failure to
    // keep a null mStatement from looking runnable.
    if (mResult == SQLITE_OK && mStatement == nullptr) {
        mResult = SQLITE_MISUSE; // only blanks or a comment: nothing to run
    }
    if (mResult != SQLITE_OK) {
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(mStatement);
}

Statement::Statement(Statement&& other) noexcept
    : mStatement(std::exchange(other.mStatement, nullptr)), mResult(other.mResult) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(mStatement);
        // Emptying the source leaves a single owner, so the statement is finalized once.
        mStatement = std::exchange(other.mStatement, nullptr);
        mResult = other.mResult;
    }
    return *this;
}

int Statement::bind(int index, const Value& value) {
    if (mStatement == nullptr) {
        return mResult;
    }
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return sqlite3_bind_int64(mStatement, index, *integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return sqlite3_bind_double(mStatement, index, *real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the Value may be gone by the
        // time the statement runs.
        return sqlite3_bind_text(mStatement, index, text->c_str(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(mStatement, index);
}

int Statement::bindAll(const std::vector<Value>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        // Values count from 0 and SQLite's parameters from 1, so values[0] goes to parameter 1.
        // Parameters beyond the end of the list keep what they had, which is NULL on a fresh
        // statement.
        const int result = bind(static_cast<int>(i) + 1, values[i]);
        if (result != SQLITE_OK) {
            return mResult = result;
        }
    }
    return mStatement != nullptr ? SQLITE_OK : mResult;
}

int Statement::step() {
    if (mStatement == nullptr) {
        return mResult;
    }
    const int result = sqlite3_step(mStatement);
    // A row or the end leaves mResult alone, so result() changes here on failure alone.
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        mResult = result;
    }
    return result;
}

int Statement::run() {
    int result = SQLITE_ROW;
    while ((result = step()) == SQLITE_ROW) {
    }
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int Statement::reset() {
    if (mStatement == nullptr) {
        return mResult;
    }
    // sqlite3_reset repeats the last step's failure, which step() has already returned, so its
    // code is not used.
    sqlite3_reset(mStatement);
    // A reset alone keeps the old bindings, and a parameter not bound again would carry its value
    // into the next run.
    sqlite3_clear_bindings(mStatement);
    return mResult = SQLITE_OK;
}

int Statement::columnCount() const {
    return mStatement != nullptr ? sqlite3_column_count(mStatement) : 0;
}

const char* Statement::columnName(int column) const {
    return mStatement != nullptr ? sqlite3_column_name(mStatement, column) : nullptr;
}

bool Statement::isNull(int column) const {
    return mStatement == nullptr || sqlite3_column_type(mStatement, column) == SQLITE_NULL;
}

int64_t Statement::columnInteger(int column) const {
    return mStatement != nullptr ? sqlite3_column_int64(mStatement, column) : 0;
}

double Statement::columnReal(int column) const {
    return mStatement != nullptr ? sqlite3_column_double(mStatement, column) : 0.0;
}

std::string Statement::columnText(int column) const {
    const char* text = columnRawText(column);
    // The text is fetched before its length because that call may convert the value, and the
    // length must be that of the converted text. Using the length also keeps any zero bytes inside
    // the text.
    return text != nullptr ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(mStatement, column)))
                           : std::string();
}

const char* Statement::columnRawText(int column) const {
    // The pointer belongs to SQLite: the caller does not free it, and reset or finalizing ends it
    // as well.
    return mStatement != nullptr ? reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column))
                                 : nullptr;
}

} // namespace sql
