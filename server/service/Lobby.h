#pragma once

#include "service/MatchQueue.h"
#include "service/Participant.h"
#include "service/RecordingStore.h"
#include "service/Refusal.h"
#include "service/ServiceConfig.h"
#include "service/ServiceStats.h"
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
    Lobby(const ServiceConfig& config, Timers& timers, RecordingStore& recordings, MatchQueue& queue,
          ServiceStats& stats);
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

    // From the cluster: the tournament a player of ours was matched into on process ownerId, and
    // the handle through which that player's requests go there. The tournament's end is kept
    // here too: should the owner's end never come, the player gets one from this process.
    void joinRemote(const std::string& playerId, const protocol::TournamentStart& start,
                    const std::string& ownerId, std::unique_ptr<TournamentHandle> remote);
    // From the cluster: what the tournament on another process sends a player of ours.
    Participant* localParticipant(const std::string& playerId);
    void remotePeerData(const std::string& playerId, const protocol::PeerData& data);
    void remoteEnded(const std::string& playerId, const protocol::TournamentEnd& end);
    // From the cluster: a player of ours, taken from the queue by a process that could not use it,
    // waits again.
    void requeue(const std::string& playerId);
    // From the cluster: the queue changed (Redis went or came back); every waiting player is
    // offered again to the queue now in use.
    void reofferWaiting();
    // The other processes this one depends on: owners of our players' tournaments and processes
    // of the players in ours.
    std::set<std::string> remoteServers() const;
    // From the cluster: process serverId is dead. Our players in its tournaments get their end at
    // once, its side forfeited; its players in our tournaments have left.
    void serverGone(const std::string& serverId);

    // How long past a remote tournament's time its owner's end is awaited.
    static constexpr Duration REMOTE_END_GRACE = std::chrono::seconds(3);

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
    // Ends a remote tournament for our player from what this process knows of it.
    void endRemote(const std::string& tournamentId, protocol::EndReason reason, bool othersForfeited);
    // Runs work from the timer queue, once the calls on the stack have returned.
    void deferred(std::function<void()> work);

    const ServiceConfig& mConfig;
    Timers& mTimers;
    RecordingStore& mRecordings;
    MatchQueue& mQueue;
    ServiceStats& mStats;
    ClusterLink* mCluster = nullptr;
    std::mt19937_64 mRandom;
    uint64_t mNextTournament = 1;
    uint64_t mNextBot = 1;
    std::map<std::string, Member> mMembers;
    std::map<std::string, std::unique_ptr<Tournament>> mTournaments;
    // A tournament of another process with a player of ours in it.
    struct RemoteGame {
        std::unique_ptr<TournamentHandle> handle;
        protocol::TournamentStart start;
        std::string ownerId;
        std::string playerId;
        std::map<std::string, uint32_t> scores; // ours as reported, the others' as relayed
        TimerId endTimer = 0;
    };
    std::map<std::string, RemoteGame> mRemoteTournaments;
    // Players of other processes seated in our tournaments, by tournament.
    std::map<std::string, std::vector<QueueEntry>> mRemoteSeats;
    std::set<TimerId> mDeferred;
};

} // namespace server
