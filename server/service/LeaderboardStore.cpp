/*
 * Serves leaderboard tops from memory and leaves the disk to the store worker. The constructor
 * creates the table and loads the listed boards; a submitted score then changes the in-memory top
 * first and is posted as an upsert, while queries read memory alone. Memory and SQL follow one
 * rule: only a higher score replaces a player's old one. mTops has no lock, so submit and top
 * belong on one thread.
 */
#include "service/LeaderboardStore.h"

#include "protocol/Limits.h"
#include "service/Log.h"
#include "service/SqlStatement.h"

#include <algorithm>

namespace server {

namespace {

// The index serves the top of a board of any size at once: by score, then by the earlier row.
constexpr const char* SCHEMA = "CREATE TABLE IF NOT EXISTS LeaderboardScore ("
                               " Leaderboard TEXT NOT NULL, PlayerName TEXT NOT NULL, Score INTEGER NOT NULL,"
                               " PRIMARY KEY (Leaderboard, PlayerName));"
                               "CREATE INDEX IF NOT EXISTS LeaderboardByScore ON LeaderboardScore"
                               " (Leaderboard, Score DESC);";

} // namespace

LeaderboardStore::LeaderboardStore(StoreWorker& worker, const std::vector<std::string>& boards)
    : mWorker(worker) {
    // The lambda borrows boards and fills mTops by reference, so it must have run before the
    // constructor returns. If the schema fails, the tops start empty.
    mWorker.call([&](sqlite3* db) {
        if (!StoreWorker::exec(db, SCHEMA, "leaderboards")) {
            return;
        }
        SqlStatement query(db, "SELECT PlayerName, Score FROM LeaderboardScore WHERE Leaderboard = ? "
                               "ORDER BY Score DESC, rowid LIMIT ?");
        for (const std::string& board : boards) {
            Top& top = mTops[board];
            query.bind(1, board).bind(2, static_cast<int64_t>(protocol::LEADERBOARD_TOP_COUNT));
            while (query.step() == SQLITE_ROW) {
                top.push_back({query.text(0), query.integer(1)});
            }
            // SQLite takes no new bindings on a stepped statement until it is reset.
            query.reset();
        }
    });
}

// Needs top sorted best first, one entry per name. With A 50, B 40, C 30, placing C at 40 erases
// C, finds nothing below 40 and appends it: A 50, B 40, C 40.
void LeaderboardStore::place(Top& top, const std::string& playerName, int64_t score) {
    auto same = std::find_if(top.begin(), top.end(),
                             [&](const auto& entry) { return entry.playerName == playerName; });
    if (same != top.end()) {
        if (same->score >= score) {
            return;
        }
        top.erase(same);
    }
    auto at = std::find_if(top.begin(), top.end(), [&](const auto& entry) { return entry.score < score; });
    // Full, and no entry is lower: an equal score pushes nobody out.
    if (at == top.end() && top.size() >= protocol::LEADERBOARD_TOP_COUNT) {
        return;
    }
    top.insert(at, protocol::LeaderboardEntry{playerName, score});
    if (top.size() > protocol::LEADERBOARD_TOP_COUNT) {
        top.pop_back();
    }
}

void LeaderboardStore::submit(const std::string& leaderboard, const std::string& playerName, int64_t score) {
    place(mTops[leaderboard], playerName, score);
    const bool posted = mWorker.post([leaderboard, playerName, score](sqlite3* db) {
        SqlStatement upsert(db,
                            "INSERT INTO LeaderboardScore (Leaderboard, PlayerName, Score) VALUES (?, ?, ?) "
                            "ON CONFLICT (Leaderboard, PlayerName) DO UPDATE SET Score = excluded.Score "
                            "WHERE excluded.Score > LeaderboardScore.Score");
        if (upsert.bind(1, leaderboard).bind(2, playerName).bind(3, score).step() != SQLITE_DONE) {
            Log::write(LogLevel::ERROR, std::string("leaderboards: ") + sqlite3_errmsg(db));
        }
    });
    // Logs drop 1, 1001, 2001 and so on; the count moves only when a post is refused.
    if (!posted && mDropped++ % 1000 == 0) {
        Log::write(LogLevel::WARN, "leaderboards: the disk is behind; " + std::to_string(mDropped) +
                                       " scores not written so far");
    }
}

void LeaderboardStore::top(const std::string& leaderboard, std::function<void(Top)> answer) {
    auto found = mTops.find(leaderboard);
    answer(found != mTops.end() ? found->second : Top{});
}

} // namespace server
