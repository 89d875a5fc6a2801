#pragma once

#include <string>

namespace sql {

class Connection;

// A scoped savepoint: its statements land together or not at all, alone or inside a caller's
// transaction. Released by release(); rolled back to and released when it goes out of scope first.
class Savepoint {
public:
    // name: letters, digits and '_', not starting with a digit (the names are the code's own).
    Savepoint(Connection& db, const std::string& name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    bool isActive() const { return mActive; }
    int result() const { return mResult; }
    // SQLITE_OK once released. SQLITE_ABORT when a failure has already rolled back the whole
    // transaction around it (SQLite does so on a full disk or an I/O error).
    int release();
    void rollback();

private:
    Connection& mDb;
    std::string mName;
    bool mActive = false;
    int mResult = 0;
};

} // namespace sql
