#include "store/WordDatabaseRefresh.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

// How long the refresh waits for another process's write before it leaves the copy alone.
constexpr int BUSY_MS = 250;

class Connection {
public:
    Connection(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(mDb);
            mDb = nullptr;
            return;
        }
        sqlite3_busy_timeout(mDb, BUSY_MS);
    }
    ~Connection() { sqlite3_close_v2(mDb); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    explicit operator bool() const { return mDb != nullptr; }
    sqlite3* get() const { return mDb; }
    bool run(const char* sql) {
        return mDb != nullptr && sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* mDb = nullptr;
};

// The letters of a bank sorted: the same bank whatever order its tiles are shown in.
std::string bankKey(std::string letters) {
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Every bank's TimesUsed above 0 by its sorted letters; false when the file cannot be read.
bool readCounts(const std::string& path, std::map<std::string, int64_t>& counts) {
    // Read-write, so a write-ahead log left by the last run is played back and cleared on close.
    Connection db(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* statement = nullptr;
    if (!db ||
        sqlite3_prepare_v2(db.get(), "select BankLetters, TimesUsed from LetterBank where TimesUsed > 0", -1,
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* letters = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (letters != nullptr) {
            int64_t& count = counts[bankKey(letters)];
            count = std::max<int64_t>(count, sqlite3_column_int64(statement, 1));
        }
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

// Sets the counts on the banks of the file at path that hold the same letters; the number carried.
bool applyCounts(const std::string& path, const std::map<std::string, int64_t>& counts, size_t& carried) {
    Connection db(path, SQLITE_OPEN_READWRITE);
    if (!db || !db.run("BEGIN")) {
        return false;
    }
    std::vector<std::pair<std::string, int64_t>> updates;
    sqlite3_stmt* select = nullptr;
    bool ok =
        sqlite3_prepare_v2(db.get(), "select BankLetters from LetterBank", -1, &select, nullptr) == SQLITE_OK;
    int result = SQLITE_DONE;
    while (ok && (result = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* letters = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto it = letters != nullptr ? counts.find(bankKey(letters)) : counts.end();
        if (it != counts.end()) {
            updates.emplace_back(letters, it->second);
        }
    }
    sqlite3_finalize(select);
    ok = ok && result == SQLITE_DONE;
    sqlite3_stmt* update = nullptr;
    ok = ok && sqlite3_prepare_v2(db.get(), "update LetterBank set TimesUsed = ?1 where BankLetters = ?2", -1,
                                  &update, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < updates.size(); ++i) {
        sqlite3_bind_int64(update, 1, updates[i].second);
        sqlite3_bind_text(update, 2, updates[i].first.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    carried = updates.size();
    return ok && db.run("COMMIT");
}

} // namespace

int32_t WordDatabaseRefresh::stampOf(const std::string& path) {
    Connection db(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* statement = nullptr;
    int32_t stamp = 0;
    if (db && sqlite3_prepare_v2(db.get(), "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        stamp = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return stamp;
}

bool WordDatabaseRefresh::isOutdated(const std::string& copy, const std::string& shipped) {
    const int32_t current = stampOf(shipped);
    return current != 0 && stampOf(copy) != current;
}

bool WordDatabaseRefresh::replaceKeepingCounts(const std::string& copy, const std::string& shipped) {
    std::map<std::string, int64_t> counts;
    if (!readCounts(copy, counts)) {
        engine::log("Word database %s cannot be read now; it stays as it is", copy.c_str());
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Made beside the copy and renamed over it: a stop half-way leaves the old copy, and the next
    // launch tries again.
    const std::string staging = copy + ".new";
    files.removeFile(staging);
    size_t carried = 0;
    const std::vector<uint8_t> data = files.getDataFromFile(shipped);
    const bool built =
        !data.empty() && files.writeDataToFile(data, staging) && applyCounts(staging, counts, carried);
    if (built) {
        for (const char* side : {"-wal", "-shm", "-journal"}) {
            files.removeFile(copy + side);
        }
    }
    if (!built || std::rename(staging.c_str(), copy.c_str()) != 0) {
        engine::log("Word database %s could not be replaced now; it stays as it is", copy.c_str());
        files.removeFile(staging);
        files.removeFile(staging + "-journal");
        return false;
    }
    engine::log("Word database %s replaced by this version's; usage counts of %zu of %zu banks kept",
                copy.c_str(), carried, counts.size());
    return true;
}

void WordDatabaseRefresh::refreshIfOutdated(const std::string& copy, const std::string& shipped) {
    if (!shipped.empty() && isOutdated(copy, shipped)) {
        engine::log("Word database %s was made from an older version", copy.c_str());
        replaceKeepingCounts(copy, shipped);
    }
}
