#include "store/WordDatabaseRefresh.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "sql/Connection.h"
#include "sql/Transaction.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

// How long the refresh waits for another process's write before it leaves the copy alone.
constexpr int BUSY_MS = 250;

sql::Connection openWaiting(const std::string& path, int flags) {
    sql::Connection db;
    if (db.open(path, flags) == SQLITE_OK) {
        db.setBusyTimeout(BUSY_MS);
    }
    return db;
}

// The letters of a bank sorted: the same bank whatever order its tiles are shown in.
std::string bankKey(std::string letters) {
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Every bank's TimesUsed above 0 by its sorted letters; false when the file cannot be read.
bool readCounts(const std::string& path, std::map<std::string, int64_t>& counts) {
    // Read-write, so a write-ahead log left by the last run is played back and cleared on close.
    sql::Connection db = openWaiting(path, SQLITE_OPEN_READWRITE);
    sql::Statement statement =
        db.prepare("select BankLetters, TimesUsed from LetterBank where TimesUsed > 0");
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        if (const char* letters = statement.columnRawText(0)) {
            int64_t& count = counts[bankKey(letters)];
            count = std::max<int64_t>(count, statement.columnInteger(1));
        }
    }
    return result == SQLITE_DONE;
}

// Sets the counts on the banks of the file at path that hold the same letters; the number carried.
bool applyCounts(const std::string& path, const std::map<std::string, int64_t>& counts, size_t& carried) {
    sql::Connection db = openWaiting(path, SQLITE_OPEN_READWRITE);
    sql::Transaction carry(db);
    if (!carry.isActive()) {
        return false;
    }
    std::vector<std::pair<std::string, int64_t>> updates;
    sql::Statement select = db.prepare("select BankLetters from LetterBank");
    int result = SQLITE_ROW;
    while ((result = select.step()) == SQLITE_ROW) {
        const char* letters = select.columnRawText(0);
        const auto it = letters != nullptr ? counts.find(bankKey(letters)) : counts.end();
        if (it != counts.end()) {
            updates.emplace_back(letters, it->second);
        }
    }
    bool ok = result == SQLITE_DONE;
    sql::Statement update = db.prepare("update LetterBank set TimesUsed = ?1 where BankLetters = ?2");
    for (size_t i = 0; ok && i < updates.size(); ++i) {
        update.reset();
        update.bindAll({updates[i].second, updates[i].first});
        ok = update.step() == SQLITE_DONE;
    }
    carried = updates.size();
    return ok && carry.commit() == SQLITE_OK;
}

} // namespace

int32_t WordDatabaseRefresh::stampOf(const std::string& path) {
    sql::Connection db = openWaiting(path, SQLITE_OPEN_READONLY);
    int64_t stamp = 0;
    db.queryInteger("PRAGMA user_version", stamp);
    return static_cast<int32_t>(stamp);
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
