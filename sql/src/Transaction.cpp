#include "sql/Transaction.h"

#include "sql/Connection.h"

#include <sqlite3.h>

namespace sql {

Transaction::Transaction(Connection& db, Mode mode) : mDb(db) {
    if (db.inTransaction()) {
        mNested.emplace(db, "nested_transaction");
        mResult = mNested->result();
    } else {
        mResult = db.exec(mode == Mode::IMMEDIATE ? "BEGIN IMMEDIATE" : "BEGIN");
    }
    mActive = mResult == SQLITE_OK;
}

Transaction::~Transaction() {
    rollback();
}

int Transaction::commit() {
    if (!mActive) {
        return mResult != SQLITE_OK ? mResult : SQLITE_MISUSE;
    }
    mActive = false;
    if (mNested) {
        return mResult = mNested->release();
    }
    if (!mDb.inTransaction()) {
        // A failure inside (a full disk, an I/O error) has already rolled everything back.
        return mResult = SQLITE_ABORT;
    }
    const int result = mDb.exec("COMMIT");
    if (result != SQLITE_OK) {
        mDb.exec("ROLLBACK"); // the file keeps what it had before the transaction
    }
    return mResult = result;
}

void Transaction::rollback() {
    if (!mActive) {
        return;
    }
    mActive = false;
    if (mNested) {
        mNested->rollback();
    } else if (mDb.inTransaction()) {
        mDb.exec("ROLLBACK");
    }
}

} // namespace sql
