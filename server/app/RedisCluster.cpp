#include "app/RedisCluster.h"

#include "protocol/ByteReader.h"
#include "protocol/ByteWriter.h"
#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "protocol/ServerMessages.h"
#include "service/Lobby.h"
#include "service/Log.h"

#include <hiredis/hiredis.h>

namespace server {

namespace {

constexpr const char* QUEUE_KEY = "quillory:queue";
constexpr const char* CHANNEL_PREFIX = "quillory:server:";
// Entries older than this are left over from a process that died; they are skipped.
constexpr int64_t STALE_ENTRY_MS = 10 * 60 * 1000;
constexpr size_t MAX_ENVELOPE_FRAME = 64 * 1024;

// Takes the longest-waiting fresh entry, or queues ARGV[1]; atomic in Redis.
constexpr const char* OFFER_SCRIPT = R"lua(
local now = redis.call('TIME')
local nowMs = now[1] * 1000 + math.floor(now[2] / 1000)
while true do
  local entry = redis.call('LPOP', KEYS[1])
  if not entry then break end
  local stamp = tonumber(string.match(entry, '^(%d+)\n'))
  if stamp and nowMs - stamp <= tonumber(ARGV[2]) then return entry end
end
redis.call('RPUSH', KEYS[1], nowMs .. '\n' .. ARGV[1])
return redis.call('LINDEX', KEYS[1], -1)
)lua";

enum class Kind : uint8_t { DELIVER = 1, REQUEST = 2, REQUEUE = 3 };

std::string entryBody(const QueueEntry& entry) {
    return entry.serverId + "\n" + entry.playerId + "\n" + entry.playerName;
}

// "STAMP\nSERVER\nPLAYER\nNAME" (names hold no control characters).
std::optional<QueueEntry> parseEntry(const std::string& text) {
    const size_t a = text.find('\n');
    const size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
    const size_t c = b == std::string::npos ? b : text.find('\n', b + 1);
    if (c == std::string::npos) {
        return std::nullopt;
    }
    return QueueEntry{text.substr(a + 1, b - a - 1), text.substr(b + 1, c - b - 1), text.substr(c + 1)};
}

class RedisMatchQueue : public MatchQueue {
public:
    RedisMatchQueue(RedisConnection& redis, std::string serverId)
        : mRedis(redis), mServerId(std::move(serverId)) {}

    void offer(const QueueEntry& entry, std::function<void(std::optional<QueueEntry>)> done) override {
        mRedis.command(
            {"EVAL", OFFER_SCRIPT, "1", QUEUE_KEY, entryBody(entry), std::to_string(STALE_ENTRY_MS)},
            [this, entry, done = std::move(done)](redisReply* reply) {
                if (reply == nullptr || reply->type != REDIS_REPLY_STRING) {
                    done(std::nullopt);
                    return;
                }
                const std::string text(reply->str, reply->len);
                auto partner = parseEntry(text);
                if (partner && *partner == entry) {
                    mQueued[entry.playerId] = text; // our own entry, now waiting
                    partner.reset();
                }
                done(partner);
            });
    }

    void withdraw(const QueueEntry& entry, std::function<void(bool)> done) override {
        auto found = mQueued.find(entry.playerId);
        if (found == mQueued.end()) {
            done(true);
            return;
        }
        const std::string text = found->second;
        mQueued.erase(found);
        mRedis.command({"LREM", QUEUE_KEY, "1", text}, [done = std::move(done)](redisReply* reply) {
            // With Redis gone nobody else can take the player: treat it as removed.
            done(reply == nullptr || reply->type != REDIS_REPLY_INTEGER || reply->integer > 0);
        });
    }

    void forget(const std::string& playerId) { mQueued.erase(playerId); }

private:
    RedisConnection& mRedis;
    std::string mServerId;
    std::map<std::string, std::string> mQueued;
};

// In a tournament run here, the player who waits on another process.
class RemotePlayer : public Participant {
public:
    RemotePlayer(RedisCluster& cluster, QueueEntry entry) : mCluster(cluster), mEntry(std::move(entry)) {}
    void tournamentStarted(const protocol::TournamentStart& start) override { send(protocol::encode(start)); }
    void peerData(const protocol::PeerData& data) override { send(protocol::encode(data)); }
    void tournamentEnded(const protocol::TournamentEnd& end) override { send(protocol::encode(end)); }
    void requestRefused(const protocol::Error& error) override { send(protocol::encode(error)); }

private:
    void send(const std::vector<uint8_t>& frame) {
        mCluster.deliver(mEntry.serverId, mEntry.playerId, frame);
    }

    RedisCluster& mCluster;
    QueueEntry mEntry;
};

// For a player of ours, the tournament that runs on another process. Checks that need the
// tournament's state are made there; their refusals come back as error frames.
class RemoteTournament : public TournamentHandle {
public:
    RemoteTournament(RedisCluster& cluster, std::string ownerId, std::string tournamentId)
        : mCluster(cluster), mOwnerId(std::move(ownerId)), mTournamentId(std::move(tournamentId)) {}

    Refusal relay(const std::string& playerId, const std::vector<uint8_t>& data) override {
        mCluster.request(mOwnerId, mTournamentId, playerId, RedisCluster::Op::RELAY, data, 0);
        return std::nullopt;
    }
    Refusal reportScore(const std::string& playerId, uint32_t score) override {
        mCluster.request(mOwnerId, mTournamentId, playerId, RedisCluster::Op::REPORT, {}, score);
        return std::nullopt;
    }
    Refusal forfeit(const std::string& playerId) override {
        mCluster.request(mOwnerId, mTournamentId, playerId, RedisCluster::Op::FORFEIT, {}, 0);
        return std::nullopt;
    }
    void leave(const std::string& playerId) override {
        mCluster.request(mOwnerId, mTournamentId, playerId, RedisCluster::Op::LEAVE, {}, 0);
    }

private:
    RedisCluster& mCluster;
    std::string mOwnerId;
    std::string mTournamentId;
};

} // namespace

RedisCluster::RedisCluster(asio::io_context& io, std::string host, uint16_t port, std::string serverId)
    : mIo(io), mHost(std::move(host)), mPort(port), mServerId(std::move(serverId)), mCommands(io),
      mSubscriber(io) {}

RedisCluster::~RedisCluster() = default;

bool RedisCluster::connect() {
    // A blocking check first, so that a wrong address stops the server with a clear message.
    const timeval timeout{2, 0};
    redisContext* probe = redisConnectWithTimeout(mHost.c_str(), mPort, timeout);
    const bool reachable = probe != nullptr && probe->err == 0;
    redisReply* pong = reachable ? static_cast<redisReply*>(redisCommand(probe, "PING")) : nullptr;
    const bool answers = pong != nullptr && pong->type != REDIS_REPLY_ERROR;
    const std::string problem = probe == nullptr ? "out of memory"
                                : probe->err     ? probe->errstr
                                                 : "no answer to PING";
    freeReplyObject(pong);
    redisFree(probe);
    if (!answers) {
        Log::write(LogLevel::ERROR, "redis " + mHost + ":" + std::to_string(mPort) + ": " + problem);
        return false;
    }
    if (!mCommands.connect(mHost, mPort) || !mSubscriber.connect(mHost, mPort)) {
        return false;
    }
    mSubscriber.subscribe(CHANNEL_PREFIX + mServerId,
                          [this](const std::string& payload) { received(payload); });
    return true;
}

std::unique_ptr<MatchQueue> RedisCluster::makeQueue() {
    return std::make_unique<RedisMatchQueue>(mCommands, mServerId);
}

void RedisCluster::attach(Lobby& lobby) {
    mLobby = &lobby;
    lobby.setCluster(this);
}

void RedisCluster::close() {
    mSubscriber.close();
    mCommands.close();
}

std::unique_ptr<Participant> RedisCluster::remotePlayer(const QueueEntry& entry, const std::string&) {
    return std::make_unique<RemotePlayer>(*this, entry);
}

void RedisCluster::returnToQueue(const QueueEntry& entry) {
    std::vector<uint8_t> payload;
    protocol::ByteWriter out(payload);
    out.u8(static_cast<uint8_t>(Kind::REQUEUE));
    out.string(mServerId, protocol::MAX_ID);
    out.string(entry.playerId, protocol::MAX_ID);
    publish(entry.serverId, payload);
}

void RedisCluster::deliver(const std::string& serverId, const std::string& playerId,
                           const std::vector<uint8_t>& frame) {
    std::vector<uint8_t> payload;
    protocol::ByteWriter out(payload);
    out.u8(static_cast<uint8_t>(Kind::DELIVER));
    out.string(mServerId, protocol::MAX_ID);
    out.string(playerId, protocol::MAX_ID);
    out.bytes(frame, MAX_ENVELOPE_FRAME);
    publish(serverId, payload);
}

void RedisCluster::request(const std::string& ownerId, const std::string& tournamentId,
                           const std::string& playerId, Op op, const std::vector<uint8_t>& data,
                           uint32_t score) {
    std::vector<uint8_t> payload;
    protocol::ByteWriter out(payload);
    out.u8(static_cast<uint8_t>(Kind::REQUEST));
    out.string(mServerId, protocol::MAX_ID);
    out.string(playerId, protocol::MAX_ID);
    out.string(tournamentId, protocol::MAX_ID);
    out.u8(static_cast<uint8_t>(op));
    out.bytes(data, protocol::MAX_PEER_DATA);
    out.u32(score);
    publish(ownerId, payload);
}

void RedisCluster::publish(const std::string& serverId, const std::vector<uint8_t>& payload) {
    mCommands.command({"PUBLISH", CHANNEL_PREFIX + serverId, std::string(payload.begin(), payload.end())},
                      nullptr);
}

void RedisCluster::received(const std::string& payload) {
    if (mLobby == nullptr) {
        return;
    }
    protocol::ByteReader in(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
    const auto kind = static_cast<Kind>(in.u8());
    const std::string fromServer = in.string(protocol::MAX_ID);
    const std::string playerId = in.string(protocol::MAX_ID);
    if (kind == Kind::DELIVER) {
        const std::vector<uint8_t> frame = in.bytes(MAX_ENVELOPE_FRAME);
        if (in.finish() == protocol::DecodeError::NONE) {
            delivered(fromServer, playerId, frame);
            return;
        }
    } else if (kind == Kind::REQUEST) {
        const std::string tournamentId = in.string(protocol::MAX_ID);
        const auto op = static_cast<Op>(in.u8());
        const std::vector<uint8_t> data = in.bytes(protocol::MAX_PEER_DATA);
        const uint32_t score = in.u32();
        if (in.finish() == protocol::DecodeError::NONE) {
            requested(fromServer, playerId, tournamentId, op, data, score);
            return;
        }
    } else if (kind == Kind::REQUEUE && in.finish() == protocol::DecodeError::NONE) {
        mLobby->requeue(playerId);
        return;
    }
    Log::write(LogLevel::WARN, "redis: a message that is not ours on this process's channel, dropped");
}

void RedisCluster::delivered(const std::string& fromServer, const std::string& playerId,
                             const std::vector<uint8_t>& frame) {
    const protocol::FrameView view = protocol::parseFrame(frame.data(), frame.size(), MAX_ENVELOPE_FRAME);
    if (view.status != protocol::FrameView::Status::FRAME) {
        return;
    }
    switch (view.type) {
    case protocol::MessageType::TOURNAMENT_START:
        if (auto start = protocol::decode<protocol::TournamentStart>(view); start.ok()) {
            mLobby->joinRemote(
                playerId, start.message,
                std::make_unique<RemoteTournament>(*this, fromServer, start.message.tournamentId));
        }
        return;
    case protocol::MessageType::PEER_DATA:
        if (auto data = protocol::decode<protocol::PeerData>(view); data.ok()) {
            if (Participant* player = mLobby->localParticipant(playerId)) {
                player->peerData(data.message);
            }
        }
        return;
    case protocol::MessageType::TOURNAMENT_END:
        if (auto end = protocol::decode<protocol::TournamentEnd>(view); end.ok()) {
            mLobby->remoteEnded(playerId, end.message);
        }
        return;
    case protocol::MessageType::ERROR:
        if (auto error = protocol::decode<protocol::Error>(view); error.ok()) {
            if (Participant* player = mLobby->localParticipant(playerId)) {
                player->requestRefused(error.message);
            }
        }
        return;
    default:
        return;
    }
}

void RedisCluster::requested(const std::string& fromServer, const std::string& playerId,
                             const std::string& tournamentId, Op op, const std::vector<uint8_t>& data,
                             uint32_t score) {
    Tournament* tournament = mLobby->findTournament(tournamentId);
    Refusal refusal = protocol::ErrorCode::NOT_IN_TOURNAMENT;
    protocol::MessageType requestType = protocol::MessageType::SEND_PEER_DATA;
    if (tournament != nullptr && tournament->hasPlayer(playerId)) {
        switch (op) {
        case Op::RELAY:
            refusal = tournament->relay(playerId, data);
            break;
        case Op::REPORT:
            requestType = protocol::MessageType::REPORT_SCORE;
            refusal = tournament->reportScore(playerId, score);
            break;
        case Op::FORFEIT:
            requestType = protocol::MessageType::FORFEIT;
            refusal = tournament->forfeit(playerId);
            break;
        case Op::LEAVE:
            tournament->leave(playerId);
            return;
        }
    } else if (op == Op::LEAVE) {
        return;
    }
    if (refusal) {
        deliver(fromServer, playerId,
                protocol::encode(protocol::Error{*refusal, requestType, protocol::describe(*refusal)}));
    }
}

} // namespace server
