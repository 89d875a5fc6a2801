#pragma once

#include "sql/Savepoint.h"

#include <optional>

namespace sql {

class Connection;

// A scoped transaction: what runs while it lives lands at commit() or not at all; a transaction
// neither committed nor rolled back is rolled back when it goes out of scope. Begun while another
// is open, it is a savepoint inside that one, so its body still lands whole or not at all and the
// outer transaction decides when it reaches the file.
class Transaction {
public:
    enum class Mode { DEFERRED, IMMEDIATE };

    explicit Transaction(Connection& db, Mode mode = Mode::DEFERRED);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Begun and not yet committed or rolled back.
    bool isActive() const { return mActive; }
    // The begin's result.
    int result() const { return mResult; }
    // SQLITE_OK once committed. A failed commit rolls back (the file keeps what it had before) and
    // returns the failure.
    int commit();
    void rollback();

private:
    Connection& mDb;
    std::optional<Savepoint> mNested;
    bool mActive = false;
    int mResult = 0;
};

} // namespace sql
