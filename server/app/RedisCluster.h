#pragma once

#include "app/RedisConnection.h"
#include "service/ClusterLink.h"
#include "service/MatchQueue.h"

#include <asio/io_context.hpp>

#include <memory>
#include <string>

namespace server {

class Lobby;

// Several quillory-server processes as one service through Redis. The waiting players are one
// Redis list shared by all; a process that takes a player of another process from it runs the
// tournament, and the two processes pass that player's frames and requests over Redis pub/sub,
// one channel per process ("quillory:server:ID"). Redis holds only the queue and the channels.
class RedisCluster : public ClusterLink {
public:
    RedisCluster(asio::io_context& io, std::string host, uint16_t port, std::string serverId);
    ~RedisCluster() override;

    // Checks that Redis answers, then opens the command and subscriber connections.
    bool connect();
    std::unique_ptr<MatchQueue> makeQueue();
    void attach(Lobby& lobby);
    void close();

    std::unique_ptr<Participant> remotePlayer(const QueueEntry& entry,
                                              const std::string& tournamentId) override;
    void returnToQueue(const QueueEntry& entry) override;

    // What one process sends another.
    void deliver(const std::string& serverId, const std::string& playerId, const std::vector<uint8_t>& frame);
    enum class Op : uint8_t { RELAY = 1, REPORT = 2, FORFEIT = 3, LEAVE = 4 };
    void request(const std::string& ownerId, const std::string& tournamentId, const std::string& playerId,
                 Op op, const std::vector<uint8_t>& data, uint32_t score);

private:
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
    RedisConnection mCommands;
    RedisConnection mSubscriber;
    Lobby* mLobby = nullptr;
};

} // namespace server
