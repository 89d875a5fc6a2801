#pragma once

#include "engine/Ref.h"

#include <cstdint>

#include <string>
#include <vector>

namespace nextpeer {

struct TournamentPlayer {
    std::string playerName;
    std::string playerId;
    std::string playerImageUrl;
    bool playerIsBot = false;
};

// The object of the tournament-started notification.
class TournamentStartData : public engine::Ref {
public:
    static TournamentStartData* create();
    // Owned by the handle, outside the autorelease pool: for the service's own threads.
    static engine::RefPtr<TournamentStartData> createOwned();

    std::string tournamentUuid;
    std::string tournamentName;
    int tournamentTimeSeconds = 0;
    uint32_t tournamentRandomSeed = 0;
    bool tournamentIsGameControlled = false;
    int numberOfPlayers = 0;
    std::vector<TournamentPlayer> players; // every player, this one included
    std::string localPlayerId;             // this player's id in players; empty when unknown

protected:
    TournamentStartData() = default;
    ~TournamentStartData() override = default;
};

} // namespace nextpeer
