#pragma once

#include "app/RedisConnection.h"
#include "service/Leaderboards.h"

#include <map>
#include <string>

namespace server {

// The leaderboards of a scaled-out service: one Redis sorted set per board
// ("quillory:board:ID", member the player name, score the best), so every process submits to and
// reads the same board. While Redis is away a query is answered with the last top seen here, and
// the best score of each name submitted meanwhile is kept and sent when it is back.
class RedisLeaderboards : public Leaderboards {
public:
    explicit RedisLeaderboards(RedisConnection& redis) : mRedis(redis) {}

    void submit(const std::string& leaderboard, const std::string& playerName, int64_t score) override;
    void top(const std::string& leaderboard, std::function<void(Top)> answer) override;
    // Redis is back: the scores kept while it was away go to it.
    void resend();

private:
    RedisConnection& mRedis;
    std::map<std::string, Top> mLastTops;
    std::map<std::pair<std::string, std::string>, int64_t> mUnsent; // (board, name): best score
};

} // namespace server
