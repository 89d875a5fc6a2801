#pragma once

#include "app/RedisConnection.h"
#include "service/Leaderboards.h"

#include <map>
#include <string>

namespace server {

// The leaderboards of a scaled-out service: one Redis sorted set per board
// ("quillory:board:ID", member the player name, score the best), so every process submits to and
// reads the same board. While Redis is away a query is answered with the last top seen here.
class RedisLeaderboards : public Leaderboards {
public:
    explicit RedisLeaderboards(RedisConnection& redis) : mRedis(redis) {}

    void submit(const std::string& leaderboard, const std::string& playerName, int64_t score) override;
    void top(const std::string& leaderboard, std::function<void(Top)> answer) override;

private:
    RedisConnection& mRedis;
    std::map<std::string, Top> mLastTops;
};

} // namespace server
