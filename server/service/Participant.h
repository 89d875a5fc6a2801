#pragma once

#include "protocol/ServerMessages.h"

namespace server {

// A player as a tournament sees it: a connection, a bot, or a player on another server process.
// Calls come on the service's thread; none of them may destroy the tournament that makes them.
class Participant {
public:
    virtual ~Participant() = default;
    virtual void tournamentStarted(const protocol::TournamentStart& start) = 0;
    virtual void peerData(const protocol::PeerData& data) = 0;
    virtual void tournamentEnded(const protocol::TournamentEnd& end) = 0;
    // Another player forfeited, left or was lost; this one plays on.
    virtual void opponentLeft(const protocol::OpponentLeft& /*left*/) {}
    // Answers of the lobby to the player's own find-match and cancel.
    virtual void matchQueued(uint16_t /*botWaitSeconds*/) {}
    virtual void matchCancelled() {}
    // A request refused after it was passed on (to the process that runs the tournament).
    virtual void requestRefused(const protocol::Error& /*error*/) {}
};

} // namespace server
