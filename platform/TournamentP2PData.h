#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nextpeer {

// The object of the incoming-data notification: who sent it and the message bytes.
class TournamentP2PData : public engine::Ref {
public:
    static TournamentP2PData* create();
    // Owned by the handle, outside the autorelease pool: for the service's own threads.
    static engine::RefPtr<TournamentP2PData> createOwned();

    std::string playerName;
    std::string playerId;
    std::string playerImageUrl;
    bool playerIsBot = false;
    std::vector<uint8_t> message;

protected:
    TournamentP2PData() = default;
    ~TournamentP2PData() override = default;
};

} // namespace nextpeer
