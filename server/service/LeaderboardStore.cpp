#include "service/LeaderboardStore.h"

#include "protocol/Limits.h"
#include "service/Log.h"

#include <sqlite3.h>

namespace server {

namespace {

constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS LeaderboardScore ("
                               " Leaderboard TEXT NOT NULL, PlayerName TEXT NOT NULL, Score INTEGER NOT NULL,"
                               " PRIMARY KEY (Leaderboard, PlayerName));";

void logError(sqlite3* db) {
    Log::write(LogLevel::ERROR, std::string("leaderboards: ") + sqlite3_errmsg(db));
}

} // namespace

LeaderboardStore::LeaderboardStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(mDb, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::write(LogLevel::WARN, "leaderboards: cannot use " + path + "; kept in memory only");
        sqlite3_close_v2(mDb);
        sqlite3_open(":memory:", &mDb);
        sqlite3_exec(mDb, SCHEMA, nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(mDb, 1000);
}

LeaderboardStore::~LeaderboardStore() {
    sqlite3_close_v2(mDb);
}

bool LeaderboardStore::submit(const std::string& leaderboard, const std::string& playerName, int64_t score) {
    sqlite3_stmt* statement = nullptr;
    const char* sql = "INSERT INTO LeaderboardScore (Leaderboard, PlayerName, Score) VALUES (?, ?, ?) "
                      "ON CONFLICT (Leaderboard, PlayerName) DO UPDATE SET Score = excluded.Score "
                      "WHERE excluded.Score > LeaderboardScore.Score";
    if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        logError(mDb);
        return false;
    }
    sqlite3_bind_text(statement, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, playerName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement, 3, score);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) {
        logError(mDb);
    }
    sqlite3_finalize(statement);
    return ok;
}

std::vector<protocol::LeaderboardEntry> LeaderboardStore::top(const std::string& leaderboard) {
    std::vector<protocol::LeaderboardEntry> entries;
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT PlayerName, Score FROM LeaderboardScore WHERE Leaderboard = ? "
                      "ORDER BY Score DESC, rowid LIMIT ?";
    if (sqlite3_prepare_v2(mDb, sql, -1, &statement, nullptr) != SQLITE_OK) {
        logError(mDb);
        return entries;
    }
    sqlite3_bind_text(statement, 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, static_cast<int>(protocol::LEADERBOARD_TOP_COUNT));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        entries.push_back({name != nullptr ? name : "", sqlite3_column_int64(statement, 1)});
    }
    sqlite3_finalize(statement);
    return entries;
}

} // namespace server
