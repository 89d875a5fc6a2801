#pragma once

#include "protocol/ServerMessages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

// Best score per player name on each leaderboard: in this process's SQLite file, or in Redis for
// all the processes of a scaled-out service. Which boards exist and what they take is checked by
// the caller.
class Leaderboards {
public:
    using Top = std::vector<protocol::LeaderboardEntry>;
    virtual ~Leaderboards() = default;
    // Keeps score when it beats the player's best on that leaderboard.
    virtual void submit(const std::string& leaderboard, const std::string& playerName, int64_t score) = 0;
    // Best first, at most protocol::LEADERBOARD_TOP_COUNT; answered now or later, always on the
    // service's thread.
    virtual void top(const std::string& leaderboard, std::function<void(Top)> answer) = 0;
};

} // namespace server
