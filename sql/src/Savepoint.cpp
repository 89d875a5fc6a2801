/*
 * Runs a named SQLite savepoint through Connection::exec(). The constructor opens it, and mActive
 * lets just one of release() and rollback() end it; the destructor's rollback() then does nothing.
 * Both first ask whether a transaction is still open, because SQLite may have ended it after a
 * failure.
 */
#include "sql/Savepoint.h"

#include "sql/Connection.h"

#include <sqlite3.h>

#include <cctype>

namespace sql {

namespace {

// The name is pasted into SQL text, where it cannot be a bound parameter, so "2nd" or "a b" is
// refused.
bool isIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) != 0) {
        return false;
    }
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace

Savepoint::Savepoint(Connection& db, const std::string& name) : mDb(db), mName(name) {
    mResult = isIdentifier(name) ? db.exec("SAVEPOINT " + name) : SQLITE_MISUSE;
    mActive = mResult == SQLITE_OK;
}

Savepoint::~Savepoint() {
    rollback();
}

int Savepoint::release() {
    if (!mActive) {
        return mResult != SQLITE_OK ? mResult : SQLITE_MISUSE;
    }
    mActive = false;
    if (!mDb.inTransaction()) {
        return mResult = SQLITE_ABORT;
    }
    const int result = mDb.exec("RELEASE " + mName);
    if (result != SQLITE_OK) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow.
        mDb.exec("ROLLBACK TO " + mName + "; RELEASE " + mName);
    }
    return mResult = result;
}

void Savepoint::rollback() {
    if (!mActive) {
        return;
    }
    mActive = false;
    if (mDb.inTransaction()) {
        mDb.exec("ROLLBACK TO " + mName + "; RELEASE " + mName);
    }
}

} // namespace sql
