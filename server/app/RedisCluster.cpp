#include "app/RedisCluster.h"

#include "app/RedisLeaderboards.h"
#include "protocol/ByteReader.h"
#include "protocol/ByteWriter.h"
#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "protocol/ServerMessages.h"
#include "service/Lobby.h"
#include "service/Log.h"

#include <hiredis/hiredis.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>
#include <thread>

namespace server {

namespace {

constexpr const char* QUEUE_KEY = "quillory:queue";
constexpr const char* CHANNEL_PREFIX = "quillory:server:";
constexpr const char* ALIVE_PREFIX = "quillory:alive:";
constexpr const char* BOOT_PREFIX = "quillory:boot:";
// Entries older than this are left over from a process that died; they are skipped.
constexpr int64_t STALE_ENTRY_MS = 10 * 60 * 1000;
constexpr size_t MAX_ENVELOPE_FRAME = 64 * 1024;
constexpr auto LONGEST_RETRY = std::chrono::seconds(2);
constexpr auto CLOSE_GRACE = std::chrono::seconds(1);

// Drops ARGV[4] (the player's own earlier entry, if any), then takes the longest-waiting fresh entry
// of a live process, or queues ARGV[1]; atomic in Redis.
constexpr const char* OFFER_SCRIPT = R"lua(
if ARGV[4] ~= '' then redis.call('LREM', KEYS[1], 0, ARGV[4]) end
local now = redis.call('TIME')
local nowMs = now[1] * 1000 + math.floor(now[2] / 1000)
while true do
  local entry = redis.call('LPOP', KEYS[1])
  if not entry then break end
  local stamp, server = string.match(entry, '^(%d+)\n([^\n]*)\n')
  if stamp and nowMs - tonumber(stamp) <= tonumber(ARGV[2]) and
     redis.call('EXISTS', ARGV[3] .. server) == 1 then
    return entry
  end
end
redis.call('RPUSH', KEYS[1], nowMs .. '\n' .. ARGV[1])
return redis.call('LINDEX', KEYS[1], -1)
)lua";

// Renews this process's alive key unless another process holds it (0), and drops the queue
// entries of processes that have none.
constexpr const char* BEAT_SCRIPT = R"lua(
local holder = redis.call('GET', KEYS[1])
local mine = 0
if not holder or holder == ARGV[1] then
  redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[2])
  mine = 1
end
for _, entry in ipairs(redis.call('LRANGE', KEYS[2], 0, -1)) do
  local server = string.match(entry, '^%d+\n([^\n]*)\n')
  if server and redis.call('EXISTS', ARGV[3] .. server) == 0 then
    redis.call('LREM', KEYS[2], 0, entry)
  end
end
return mine
)lua";

// A process that stops: its entries out of the queue, its alive key gone (if still its own).
constexpr const char* RELEASE_SCRIPT = R"lua(
for _, entry in ipairs(redis.call('LRANGE', KEYS[2], 0, -1)) do
  if string.match(entry, '^%d+\n([^\n]*)\n') == ARGV[2] then
    redis.call('LREM', KEYS[2], 0, entry)
  end
end
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 1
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

std::string randomToken() {
    std::random_device random;
    char token[40];
    std::snprintf(token, sizeof token, "%08x%08x-%d", random(), random(), static_cast<int>(::getpid()));
    return token;
}

} // namespace

// The shared queue while Redis answers; this process's own queue while it does not, so that its
// players still meet each other.
class RedisMatchQueue : public MatchQueue {
public:
    explicit RedisMatchQueue(RedisConnection& redis) : mRedis(redis) {}

    void setUp(bool up) { mUp = up; }

    void offer(const QueueEntry& entry, std::function<void(std::optional<QueueEntry>)> done) override {
        // A player offered again (after Redis came or went) is first taken out of where it waited.
        mLocal.withdraw(entry, [](bool) {});
        std::string earlier;
        if (auto found = mQueued.find(entry.playerId); found != mQueued.end()) {
            earlier = found->second;
            mQueued.erase(found);
        }
        if (!mUp) {
            mLocal.offer(entry, std::move(done));
            return;
        }
        mRedis.command({"EVAL", OFFER_SCRIPT, "1", QUEUE_KEY, entryBody(entry),
                        std::to_string(STALE_ENTRY_MS), ALIVE_PREFIX, earlier},
                       [this, entry, done = std::move(done)](redisReply* reply) mutable {
                           if (reply == nullptr || reply->type != REDIS_REPLY_STRING) {
                               mLocal.offer(entry, std::move(done)); // Redis is away: wait here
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
        bool local = false;
        mLocal.withdraw(entry, [&](bool removed) { local = removed; });
        auto found = mQueued.find(entry.playerId);
        if (local || found == mQueued.end()) {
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

private:
    RedisConnection& mRedis;
    LocalMatchQueue mLocal;
    std::map<std::string, std::string> mQueued;
    bool mUp = false;
};

namespace {

// In a tournament run here, the player who waits on another process.
class RemotePlayer : public Participant {
public:
    RemotePlayer(RedisCluster& cluster, QueueEntry entry) : mCluster(cluster), mEntry(std::move(entry)) {}
    void tournamentStarted(const protocol::TournamentStart& start) override { send(protocol::encode(start)); }
    void peerData(const protocol::PeerData& data) override { send(protocol::encode(data)); }
    void tournamentEnded(const protocol::TournamentEnd& end) override { send(protocol::encode(end)); }
    void opponentLeft(const protocol::OpponentLeft& left) override { send(protocol::encode(left)); }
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

RedisCluster::RedisCluster(asio::io_context& io, std::string host, uint16_t port, std::string serverId,
                           std::chrono::milliseconds aliveFor)
    : mIo(io), mHost(std::move(host)), mPort(port), mServerId(std::move(serverId)), mAliveFor(aliveFor),
      mToken(randomToken()), mCommands(io), mSubscriber(io), mRetryTimer(io), mBeatTimer(io),
      mCloseTimer(io) {
    mCommands.setOnLost([this](const std::string& why) { linkLost(why); });
    mSubscriber.setOnLost([this](const std::string& why) { linkLost(why); });
}

RedisCluster::~RedisCluster() = default;

bool RedisCluster::connect() {
    // Blocking first, so that a wrong address or a taken id stops the server with a clear message.
    const std::string where = "redis " + mHost + ":" + std::to_string(mPort);
    const timeval timeout{2, 0};
    redisContext* probe = redisConnectWithTimeout(mHost.c_str(), mPort, timeout);
    if (probe == nullptr || probe->err != 0) {
        Log::write(LogLevel::ERROR, where + ": " + (probe != nullptr ? probe->errstr : "out of memory"));
        redisFree(probe);
        return false;
    }
    auto run = [&](std::initializer_list<std::string> arguments) {
        std::vector<const char*> pointers;
        std::vector<size_t> lengths;
        for (const std::string& argument : arguments) {
            pointers.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        return static_cast<redisReply*>(
            redisCommandArgv(probe, static_cast<int>(pointers.size()), pointers.data(), lengths.data()));
    };
    const std::string aliveKey = ALIVE_PREFIX + mServerId;
    // A process of this id that died leaves its key for one expiry at most: wait that long.
    bool claimed = false;
    bool answered = true;
    const auto giveUp = std::chrono::steady_clock::now() + mAliveFor + std::chrono::milliseconds(500);
    while (!claimed && answered) {
        redisReply* reply = run({"SET", aliveKey, mToken, "NX", "PX", std::to_string(mAliveFor.count())});
        answered = reply != nullptr && reply->type != REDIS_REPLY_ERROR;
        claimed = answered && reply->type == REDIS_REPLY_STATUS;
        freeReplyObject(reply);
        if (!claimed && answered) {
            if (std::chrono::steady_clock::now() >= giveUp) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    if (claimed) {
        redisReply* reply = run({"INCR", BOOT_PREFIX + mServerId});
        answered = reply != nullptr && reply->type == REDIS_REPLY_INTEGER;
        mBootCount = answered ? reply->integer : 0;
        freeReplyObject(reply);
    }
    const std::string problem = probe->err != 0 ? probe->errstr : "an unexpected answer";
    redisFree(probe);
    if (!answered) {
        Log::write(LogLevel::ERROR, where + ": " + problem);
        return false;
    }
    if (!claimed) {
        Log::write(LogLevel::ERROR, "server id " + mServerId + " is in use by another live process (" +
                                        where + " holds " + aliveKey +
                                        "); give each process its own --server-id");
        return false;
    }
    open();
    return true;
}

void RedisCluster::open() {
    mOpening = true;
    if (!mCommands.connect(mHost, mPort) || !mSubscriber.connect(mHost, mPort)) {
        linkLost("cannot connect");
        return;
    }
    // Up once the subscription is confirmed and the command connection answers.
    mSubscriber.subscribe(
        CHANNEL_PREFIX + mServerId, [this](const std::string& payload) { received(payload); },
        [this] {
            mCommands.command({"PING"}, [this](redisReply* pong) {
                if (pong != nullptr && pong->type != REDIS_REPLY_ERROR && mOpening && !mClosing) {
                    linkUp();
                }
            });
        });
}

void RedisCluster::linkUp() {
    mOpening = false;
    mUp = true;
    mBackoff = std::chrono::milliseconds(100);
    mUpSince = std::chrono::steady_clock::now();
    mMissingSince.clear();
    if (mEverLost) {
        Log::write(LogLevel::WARN, "redis " + mHost + ":" + std::to_string(mPort) +
                                       " is back: the shared queue and relay are in use again");
    }
    beat();
    scheduleBeat();
    if (mQueue != nullptr) {
        mQueue->setUp(true);
    }
    if (mLobby != nullptr) {
        mLobby->reofferWaiting();
    }
    if (mLeaderboards != nullptr) {
        mLeaderboards->resend();
    }
}

void RedisCluster::linkLost(const std::string& why) {
    if (mClosing) {
        return;
    }
    const bool wasUp = mUp;
    const bool wasOpening = mOpening;
    if (!wasUp && !wasOpening) {
        return; // the other connection's notice, or one already being retried
    }
    mUp = false;
    mOpening = false;
    mBeatTimer.cancel();
    mCommands.reset();
    mSubscriber.reset();
    if (wasUp) {
        mEverLost = true;
        Log::write(LogLevel::ERROR,
                   "redis connection lost (" + why +
                       "): matching this process's players with each other until it is back");
        if (mQueue != nullptr) {
            mQueue->setUp(false);
        }
        if (mLobby != nullptr) {
            mLobby->reofferWaiting();
        }
    } else if (std::chrono::steady_clock::now() - mLastRetryLog >= std::chrono::seconds(10)) {
        mLastRetryLog = std::chrono::steady_clock::now();
        Log::write(LogLevel::WARN,
                   "redis " + mHost + ":" + std::to_string(mPort) + " still away (" + why + "); retrying");
    }
    scheduleRetry();
}

void RedisCluster::scheduleRetry() {
    // Spread the retries of many processes: between half and the whole of the current wait.
    static thread_local std::mt19937 jitter{std::random_device{}()};
    const auto wait = std::chrono::milliseconds(
        std::uniform_int_distribution<int64_t>(mBackoff.count() / 2, mBackoff.count())(jitter));
    mBackoff = std::min<std::chrono::milliseconds>(mBackoff * 2, LONGEST_RETRY);
    mRetryTimer.expires_after(wait);
    mRetryTimer.async_wait([this](const asio::error_code& error) {
        if (!error && !mClosing && !mUp && !mOpening) {
            open();
        }
    });
}

void RedisCluster::scheduleBeat() {
    mBeatTimer.expires_after(mAliveFor / 3);
    mBeatTimer.async_wait([this](const asio::error_code& error) {
        if (!error && mUp && !mClosing) {
            beat();
            checkPeers();
            scheduleBeat();
        }
    });
}

void RedisCluster::beat() {
    mCommands.command({"EVAL", BEAT_SCRIPT, "2", ALIVE_PREFIX + mServerId, QUEUE_KEY, mToken,
                       std::to_string(mAliveFor.count()), ALIVE_PREFIX},
                      [this](redisReply* reply) {
                          if (reply != nullptr && reply->type == REDIS_REPLY_INTEGER && reply->integer == 0) {
                              Log::write(LogLevel::ERROR, "server id " + mServerId +
                                                              " was taken by another process while this one "
                                                              "was away from Redis; ids may clash");
                          }
                      });
}

void RedisCluster::checkPeers() {
    if (mLobby == nullptr) {
        return;
    }
    const std::set<std::string> peers = mLobby->remoteServers();
    if (peers.empty()) {
        mMissingSince.clear();
        return;
    }
    std::vector<std::string> arguments = {"MGET"};
    for (const std::string& peer : peers) {
        arguments.push_back(ALIVE_PREFIX + peer);
    }
    mCommands.command(arguments, [this, peers = std::vector<std::string>(peers.begin(), peers.end())](
                                     redisReply* reply) {
        if (reply == nullptr || reply->type != REDIS_REPLY_ARRAY || reply->elements != peers.size() || !mUp) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < peers.size(); ++i) {
            if (reply->element[i]->type != REDIS_REPLY_NIL) {
                mMissingSince.erase(peers[i]);
                continue;
            }
            // After Redis itself restarted every key is gone until each process beats again: a
            // peer is dead only when it stays silent for a whole expiry.
            const auto since = mMissingSince.emplace(peers[i], now).first->second;
            if (now - since >= mAliveFor && now - mUpSince >= mAliveFor) {
                mMissingSince.erase(peers[i]);
                Log::write(LogLevel::WARN,
                           "server " + peers[i] + " has no heartbeat in Redis: taken as gone");
                mLobby->serverGone(peers[i]);
            }
        }
    });
}

std::unique_ptr<MatchQueue> RedisCluster::makeQueue() {
    auto queue = std::make_unique<RedisMatchQueue>(mCommands);
    mQueue = queue.get();
    mQueue->setUp(mUp);
    return queue;
}

std::unique_ptr<Leaderboards> RedisCluster::makeLeaderboards() {
    auto leaderboards = std::make_unique<RedisLeaderboards>(mCommands);
    mLeaderboards = leaderboards.get();
    return leaderboards;
}

void RedisCluster::attach(Lobby& lobby) {
    mLobby = &lobby;
    lobby.setCluster(this);
}

void RedisCluster::close(std::function<void()> done) {
    mClosing = true;
    mRetryTimer.cancel();
    mBeatTimer.cancel();
    auto finished = std::make_shared<std::function<void()>>(std::move(done));
    auto finish = [this, finished] {
        mCloseTimer.cancel();
        mCommands.reset();
        mSubscriber.reset();
        if (*finished) {
            std::exchange(*finished, nullptr)();
        }
    };
    if (!mUp) {
        asio::post(mIo, finish);
        return;
    }
    mUp = false;
    mSubscriber.reset();
    mCommands.command({"EVAL", RELEASE_SCRIPT, "2", ALIVE_PREFIX + mServerId, QUEUE_KEY, mToken, mServerId},
                      nullptr);
    mCommands.close(finish);
    mCloseTimer.expires_after(CLOSE_GRACE);
    mCloseTimer.async_wait([finish](const asio::error_code& error) {
        if (!error) {
            finish();
        }
    });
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
                playerId, start.message, fromServer,
                std::make_unique<RemoteTournament>(*this, fromServer, start.message.tournamentId));
        }
        return;
    case protocol::MessageType::PEER_DATA:
        if (auto data = protocol::decode<protocol::PeerData>(view); data.ok()) {
            mLobby->remotePeerData(playerId, data.message);
        }
        return;
    case protocol::MessageType::TOURNAMENT_END:
        if (auto end = protocol::decode<protocol::TournamentEnd>(view); end.ok()) {
            mLobby->remoteEnded(playerId, end.message);
        }
        return;
    case protocol::MessageType::OPPONENT_LEFT:
        if (auto left = protocol::decode<protocol::OpponentLeft>(view); left.ok()) {
            if (Participant* player = mLobby->localParticipant(playerId)) {
                player->opponentLeft(left.message);
            }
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
