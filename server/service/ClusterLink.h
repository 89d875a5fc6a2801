#pragma once

#include "service/MatchQueue.h"
#include "service/Participant.h"

#include <memory>
#include <string>

namespace server {

// What the lobby needs from the other processes of a scaled-out service.
class ClusterLink {
public:
    virtual ~ClusterLink() = default;
    // A stand-in, in a tournament made here, for a player waiting on another process: what the
    // tournament sends it goes to that process.
    virtual std::unique_ptr<Participant> remotePlayer(const QueueEntry& entry,
                                                      const std::string& tournamentId) = 0;
    // A player of another process taken from the queue that cannot be used after all (the one it
    // was to play has left meanwhile): it goes back to waiting.
    virtual void returnToQueue(const QueueEntry& entry) = 0;
};

} // namespace server
