#pragma once

#include "protocol/ServerMessages.h"

#include <string>
#include <vector>

struct sqlite3;

namespace server {

// Best score per player name on each named leaderboard, in SQLite beside the recordings.
class LeaderboardStore {
public:
    explicit LeaderboardStore(const std::string& path);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // Keeps score when it beats the player's best on that leaderboard.
    bool submit(const std::string& leaderboard, const std::string& playerName, int64_t score);
    // Best first, ties by the earlier submission, at most protocol::LEADERBOARD_TOP_COUNT.
    std::vector<protocol::LeaderboardEntry> top(const std::string& leaderboard);

private:
    sqlite3* mDb = nullptr;
};

} // namespace server
