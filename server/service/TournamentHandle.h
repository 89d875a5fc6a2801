#pragma once

#include "service/Refusal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// The requests a player makes into its tournament, whether the tournament runs in this process
// or on the process that made the match.
class TournamentHandle {
public:
    virtual ~TournamentHandle() = default;
    virtual Refusal relay(const std::string& playerId, const std::vector<uint8_t>& data) = 0;
    virtual Refusal reportScore(const std::string& playerId, uint32_t score) = 0;
    virtual Refusal forfeit(const std::string& playerId) = 0;
    // The player's connection is gone: a forfeit, and nothing more is delivered to it.
    virtual void leave(const std::string& playerId) = 0;
};

} // namespace server
