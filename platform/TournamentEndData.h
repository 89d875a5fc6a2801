#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nextpeer {

struct TournamentRank {
    std::string playerName;
    std::string playerId;
    uint32_t score = 0;
    bool forfeited = false;
};

// The object of the tournament-ended notification: why it ended and the final ranking.
class TournamentEndData : public engine::Ref {
public:
    static TournamentEndData* create();

    // The connection went down before the end: the ranking is unknown, message says so.
    bool connectionLost = false;
    std::string message;
    std::vector<TournamentRank> ranking; // best first

protected:
    TournamentEndData() = default;
    ~TournamentEndData() override = default;
};

} // namespace nextpeer
