#pragma once

#include "service/Leaderboards.h"
#include "service/StoreWorker.h"

#include <map>
#include <string>
#include <vector>

namespace server {

// Leaderboards in SQLite beside the recordings. The top of each board is kept in memory and answers
// every query; the store worker writes each better score.
class LeaderboardStore : public Leaderboards {
public:
    // boards: the leaderboards whose tops are loaded at start.
    LeaderboardStore(StoreWorker& worker, const std::vector<std::string>& boards);

    void submit(const std::string& leaderboard, const std::string& playerName, int64_t score) override;
    void top(const std::string& leaderboard, std::function<void(Top)> answer) override;

    // Puts a better score into a top, ties after the entries already there.
    static void place(Top& top, const std::string& playerName, int64_t score);

private:
    StoreWorker& mWorker;
    std::map<std::string, Top> mTops;
    uint64_t mDropped = 0;
};

} // namespace server
