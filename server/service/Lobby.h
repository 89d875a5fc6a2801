#pragma once

#include "service/MatchQueue.h"
#include "service/Participant.h"
#include "service/RecordingStore.h"
#include "service/Refusal.h"
#include "service/ServiceConfig.h"
#include "service/Timers.h"
#include "service/Tournament.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace server {

class ClusterLink;

// Matchmaking and the way from a player to its tournament. Two waiting players are matched into a
// tournament; a player still alone after the bot wait plays a RecordedBot. Every request names the
// player (the connection's own id) and the tournament, and is refused unless the player is in it.
class Lobby {
public:
    Lobby(const ServiceConfig& config, Timers& timers, RecordingStore& recordings, MatchQueue& queue);
    ~Lobby();

    // With a cluster, players from other processes can be matched here and ours there.
    void setCluster(ClusterLink* cluster) { mCluster = cluster; }

    Refusal findMatch(const protocol::PlayerInfo& player, Participant& participant);
    Refusal cancel(const std::string& playerId);
    Refusal relay(const std::string& playerId, const std::string& tournamentId,
                  const std::vector<uint8_t>& data);
    Refusal reportScore(const std::string& playerId, const std::string& tournamentId, uint32_t score);
    Refusal forfeit(const std::string& playerId, const std::string& tournamentId);
    // The player's connection is gone.
    void leave(const std::string& playerId);
    // Ends every tournament of this process (the server stops).
    void stopAll();

    size_t waitingCount() const;
    size_t tournamentCount() const { return mTournaments.size(); }
    Tournament* findTournament(const std::string& tournamentId);

    // From the cluster: the tournament a player of ours was matched into on another process, and
    // the handle through which that player's requests go there.
    void joinRemote(const std::string& playerId, const protocol::TournamentStart& start,
                    std::unique_ptr<TournamentHandle> remote);
    // From the cluster: what the tournament on another process sends a player of ours.
    Participant* localParticipant(const std::string& playerId);
    void remoteEnded(const std::string& playerId, const protocol::TournamentEnd& end);
    // From the cluster: a player of ours, taken from the queue by a process that could not use it,
    // waits again.
    void requeue(const std::string& playerId);

private:
    enum class State : uint8_t { OFFERING, WAITING, WITHDRAWING, PLAYING };
    struct Member {
        protocol::PlayerInfo info;
        Participant* participant = nullptr;
        State state = State::OFFERING;
        bool cancelWanted = false;
        bool gone = false;
        TimerId botTimer = 0;
        std::string tournamentId;
    };

    QueueEntry entryOf(const Member& member) const;
    void offer(const std::string& playerId);
    void offerAnswered(const std::string& playerId, std::optional<QueueEntry> partner);
    void botWaitOver(const std::string& playerId);
    void withdrawn(const std::string& playerId, bool removed, bool forBot);
    void match(Member& first, const QueueEntry& partner);
    void matchWithBot(Member& member);
    Tournament& newTournament();
    void seat(Tournament& tournament, Member& member);
    void tournamentOver(Tournament& tournament);
    TournamentHandle* handleFor(const std::string& playerId, const std::string& tournamentId);
    void release(const std::string& playerId);
    // Runs work from the timer queue, once the calls on the stack have returned.
    void deferred(std::function<void()> work);

    const ServiceConfig& mConfig;
    Timers& mTimers;
    RecordingStore& mRecordings;
    MatchQueue& mQueue;
    ClusterLink* mCluster = nullptr;
    std::mt19937_64 mRandom;
    uint64_t mNextTournament = 1;
    uint64_t mNextBot = 1;
    std::map<std::string, Member> mMembers;
    std::map<std::string, std::unique_ptr<Tournament>> mTournaments;
    std::map<std::string, std::unique_ptr<TournamentHandle>> mRemoteTournaments;
    std::set<TimerId> mDeferred;
};

} // namespace server
