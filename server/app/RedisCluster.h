#pragma once

#include "app/RedisConnection.h"
#include "service/ClusterLink.h"
#include "service/Leaderboards.h"
#include "service/MatchQueue.h"

#include "app/Net.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace server {

class Lobby;
class RedisMatchQueue;
class RedisLeaderboards;

// Several quillory-server processes as one service through Redis. The waiting players are one
// Redis list shared by all; a process that takes a player of another process from it runs the
// tournament, and the two processes pass that player's frames and requests over Redis pub/sub,
// one channel per process ("quillory:server:ID").
//
// Each process holds "quillory:alive:ID" with a short expiry and renews it every third of it; a
// process whose key is gone is dead to the others: its queue entries are dropped, its players in
// our tournaments have left, and our players in its tournaments get their end at once. When Redis
// goes away the link retries with a growing wait, players of this process are matched with each
// other meanwhile, and on its return the subscription, the heartbeat and the waiting players are
// put back.
class RedisCluster : public ClusterLink {
public:
    RedisCluster(asio::io_context& io, std::string host, uint16_t port, std::string serverId,
                 std::chrono::milliseconds aliveFor = std::chrono::seconds(3));
    ~RedisCluster() override;

    // Blocking, at start-up: checks that Redis answers, claims the server id (refused while another
    // live process holds it) and counts this start ("quillory:boot:ID"), then opens the command
    // and subscriber connections. False, logged, when the server cannot run.
    bool connect();
    // The number of this start of the id: part of every id the process hands out.
    int64_t bootCount() const { return mBootCount; }
    std::unique_ptr<MatchQueue> makeQueue();
    // The leaderboards every process shares.
    std::unique_ptr<Leaderboards> makeLeaderboards();
    void attach(Lobby& lobby);
    // Takes this process's entries out of the queue and its heartbeat out of Redis, then closes;
    // done runs once that is written (or after a second).
    void close(std::function<void()> done);
    bool up() const { return mUp; }

    std::unique_ptr<Participant> remotePlayer(const QueueEntry& entry,
                                              const std::string& tournamentId) override;
    void returnToQueue(const QueueEntry& entry) override;

    // What one process sends another.
    void deliver(const std::string& serverId, const std::string& playerId, const std::vector<uint8_t>& frame);
    enum class Op : uint8_t { RELAY = 1, REPORT = 2, FORFEIT = 3, LEAVE = 4 };
    void request(const std::string& ownerId, const std::string& tournamentId, const std::string& playerId,
                 Op op, const std::vector<uint8_t>& data, uint32_t score);

private:
    void open();
    void linkUp();
    void linkLost(const std::string& why);
    void scheduleRetry();
    void scheduleBeat();
    void beat();
    void checkPeers();
    void publish(const std::string& serverId, const std::vector<uint8_t>& payload);
    void received(const std::string& payload);
    void delivered(const std::string& fromServer, const std::string& playerId,
                   const std::vector<uint8_t>& frame);
    void requested(const std::string& fromServer, const std::string& playerId,
                   const std::string& tournamentId, Op op, const std::vector<uint8_t>& data, uint32_t score);

    asio::io_context& mIo;
    std::string mHost;
    uint16_t mPort;
    std::string mServerId;
    std::chrono::milliseconds mAliveFor;
    std::string mToken; // what this process writes into its alive key
    int64_t mBootCount = 0;
    RedisConnection mCommands;
    RedisConnection mSubscriber;
    asio::steady_timer mRetryTimer;
    asio::steady_timer mBeatTimer;
    asio::steady_timer mCloseTimer;
    std::chrono::milliseconds mBackoff{100};
    Lobby* mLobby = nullptr;
    RedisMatchQueue* mQueue = nullptr;
    RedisLeaderboards* mLeaderboards = nullptr;
    bool mUp = false;
    bool mOpening = false;
    bool mEverLost = false;
    bool mClosing = false;
    // Peers found without a heartbeat, and since when: dead once that lasts a whole expiry.
    std::map<std::string, std::chrono::steady_clock::time_point> mMissingSince;
    std::chrono::steady_clock::time_point mUpSince{};
    std::chrono::steady_clock::time_point mLastRetryLog{};
};

} // namespace server
