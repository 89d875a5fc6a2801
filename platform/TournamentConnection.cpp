/*
 * Runs the client's side of the tournament protocol as a small state machine on the loop, while
 * the public calls only post work to it. A search moves through connecting, hello, queue and play;
 * a lost link, an end or a cancel brings it back to idle through one common reset. What happens on
 * the way leaves as events through the sink, stamped with the search they belong to. The
 * in-tournament flag, the start time, the length and the player's name are shared between the
 * threads under a mutex, so the game can read them without waiting for the loop.
 */
#include "TournamentConnection.h"

#include "ServerSession.h"
#include "TournamentLink.h"
#include "TournamentLoop.h"

#include "protocol/BankContentHash.h"
#include "protocol/ClientMessages.h"
#include "protocol/Codec.h"
#include "protocol/Frame.h"
#include "protocol/Limits.h"

#include <algorithm>
#include <optional>

using protocol::MessageType;

namespace {

// Whatever a server says, the clock the game reads stays a plain int.
constexpr uint32_t MAX_TOURNAMENT_SECONDS = 7 * 24 * 3600;
// How often watch() looks at its limits, so a timeout is noticed up to about this much late: a
// hello limit of 10000 ms runs out between 10.0 and 10.1 s.
constexpr std::chrono::milliseconds WATCH_INTERVAL{100};

// What the player reads when the server turns the game away at its hello.
std::string refusalText(const protocol::Refused& refused) {
    switch (refused.reason) {
    case protocol::ErrorCode::BANK_MISMATCH:
        return "The tournament server plays another word list. Both players need the same version of the "
               "game.";
    case protocol::ErrorCode::SERVER_FULL:
        return "The tournament server is full. Try again in a little while.";
    case protocol::ErrorCode::SHUTTING_DOWN:
        return "The tournament server is shutting down. Try again later.";
    // Other reasons have no wording of their own here, so the player reads the server's message.
    default:
        return "The tournament server turned the game away: " + refused.message;
    }
}

} // namespace

// Everything of the loop: the link, the protocol's state and the ping timer.
class TournamentConnection::Network : private ServerSession::Owner {
public:
    Network(TournamentConnection& owner, TournamentLoop& loop)
        : mOwner(owner), mLoop(loop), mSession(*this) {}

    void beginSearch(uint64_t search, const std::string& playerName) {
        // The old connection is closed before mSearch changes, so nothing of it can be reported
        // under the new number.
        finish();
        mSearch = search;
        // Events sent before the new welcome carry no player id instead of the last search's.
        mPlayerId.clear();
        mPlayerName = playerName;
        // bankHash() has already reported the failure, and the phase is still IDLE.
        if (!bankHash())
            return;
        // The link is made once and opened again for later searches; when the route gave none, the
        // next search asks again.
        if (!mLink)
            mLink = mOwner.mConfig.route.link(mLoop);
        if (!mLink) {
            fail("Versus play cannot reach the tournament service from here.");
            return;
        }
        // Set before open(): from here a lost link counts as a failed search, while in IDLE lose()
        // would drop it without a word.
        mPhase = Phase::CONNECTING;
        mSession.open(*mLink, protocol::Hello{mPlayerName, mOwner.mConfig.clientVersion, *mBankHash});
    }

    void cancel() { finish(); }

    void sendPeerData(std::vector<uint8_t> data) {
        // Checked again on the loop, because the tournament may have ended or been forfeited after
        // the caller's own check.
        if (mPhase != Phase::PLAYING || mForfeited)
            return;
        if (data.size() > protocol::MAX_PEER_DATA) {
            log("Tournament: a peer message of " + std::to_string(data.size()) +
                " bytes is too long to send");
            return;
        }
        send(protocol::SendPeerData{mTournamentId, mPlayerId, std::move(data)});
    }

    void reportScore(uint32_t score) {
        if (mPhase == Phase::PLAYING && !mForfeited)
            send(protocol::ReportScore{mTournamentId, mPlayerId, score});
    }

    // The server answers with the end of the tournament for this player.
    void forfeit() {
        if (mPhase != Phase::PLAYING || mForfeited)
            return;
        // The phase stays PLAYING so that the server's end notice is still accepted; this flag
        // alone stops further scores, peer data and a second forfeit.
        mForfeited = true;
        send(protocol::Forfeit{mTournamentId, mPlayerId});
    }

    // Before the loop stops: the link goes (with an in-process service, the service with it).
    void shutdown() {
        finish();
        mLink.reset();
    }

private:
    // The order of one search: beginSearch() sets CONNECTING, the open link GREETING, the welcome
    // QUEUED and the start PLAYING. finish() returns to IDLE from any of them.
    enum class Phase : uint8_t { IDLE, CONNECTING, GREETING, QUEUED, PLAYING };

    // A hash that was read is kept for later searches. A failure leaves it empty, so the next
    // search tries again after this one has reported FAILED.
    std::optional<protocol::Sha256Digest>& bankHash() {
        if (mBankHash)
            return mBankHash;
        std::string error;
        mBankHash = protocol::BankContentHash::cachedOf(mOwner.mConfig.wordDatabasePath, &error);
        if (!mBankHash) {
            log("Tournament: cannot read the word database for the hello: " + error);
            fail("Versus play needs the game's word list, and it cannot be read.");
        }
        return mBankHash;
    }

    void sessionOpened() override {
        mPhase = Phase::GREETING;
        // All three times start at this opening; otherwise watch() would measure the silence from
        // an older connection or from the clock's zero.
        mOpenedAt = mLastHeard = mLastPing = mLoop.now();
        watch();
    }

    void sessionHeard() override { mLastHeard = mLoop.now(); }

    void sessionLost(const std::string& reason) override { lose(reason); }

    void sessionWelcomed(const protocol::Welcome& welcome) override {
        if (mPhase != Phase::GREETING)
            return;
        mPlayerId = welcome.playerId;
        mPhase = Phase::QUEUED;
        send(protocol::FindMatch{});
    }

    void sessionRefused(const protocol::Refused& refused) override {
        // Logged before lose(), whose own log line says only that the game was refused, not by
        // whom or why.
        log("Tournament: refused by " + mLink->describe() + ": " + refused.message);
        lose(refusalText(refused), true);
    }

    // Each handled frame is decoded before the phase is looked at, so an unreadable one ends the
    // connection even where a readable one would be ignored. A readable message that does not fit
    // the phase or the current tournament is dropped.
    void sessionFrame(const protocol::FrameView& frame) override {
        switch (frame.type) {
        case MessageType::MATCH_QUEUED:
            if (auto queued = decoded<protocol::MatchQueued>(frame); queued && mPhase == Phase::QUEUED) {
                TournamentEvent event;
                event.kind = TournamentEvent::Kind::QUEUED;
                event.botWaitSeconds = queued->botWaitSeconds;
                emit(std::move(event));
            }
            break;
        case MessageType::TOURNAMENT_START:
            if (auto start = decoded<protocol::TournamentStart>(frame); start && mPhase == Phase::QUEUED)
                started(std::move(*start));
            break;
        case MessageType::PEER_DATA:
            if (auto data = decoded<protocol::PeerData>(frame);
                data && mPhase == Phase::PLAYING && !mForfeited && data->tournamentId == mTournamentId) {
                TournamentEvent event;
                event.kind = TournamentEvent::Kind::PEER_DATA;
                event.data = std::move(*data);
                emit(std::move(event));
            }
            break;
        case MessageType::OPPONENT_LEFT:
            if (auto left = decoded<protocol::OpponentLeft>(frame);
                left && mPhase == Phase::PLAYING && !mForfeited && left->tournamentId == mTournamentId) {
                TournamentEvent event;
                event.kind = TournamentEvent::Kind::OPPONENT_LEFT;
                // The event has no field for a leaver, so the peer data carries the player as its
                // sender, with no bytes.
                event.data = protocol::PeerData{left->tournamentId, left->player, {}};
                emit(std::move(event));
            }
            break;
        case MessageType::TOURNAMENT_END:
            // mForfeited is not asked here, unlike for peer data: the end is the one notice a
            // player who forfeited still waits for.
            if (auto end = decoded<protocol::TournamentEnd>(frame);
                end && mPhase == Phase::PLAYING && end->tournamentId == mTournamentId) {
                TournamentEvent event;
                event.kind = TournamentEvent::Kind::ENDED;
                event.end = std::move(*end);
                // Reset first, so inTournament() is already false when the sink gets the end. The
                // search number and player id that emit() adds survive finish().
                finish();
                emit(std::move(event));
            }
            break;
        case MessageType::ERROR:
            if (auto error = decoded<protocol::Error>(frame))
                log(std::string("Tournament: the server refused a ") +
                    protocol::describe(error->requestType) + ": " + error->message);
            break;
        default:
            break; // pongs, leaderboards: nothing to do here
        }
    }

    template <typename Message> std::optional<Message> decoded(const protocol::FrameView& frame) {
        protocol::Decoded<Message> result = protocol::decode<Message>(frame);
        if (!result.ok()) {
            // lose() has reset the connection by the time the caller sees the empty result, so the
            // caller has only to do nothing.
            lose(std::string("the server sent a message this game cannot read (") +
                 protocol::describe(result.error) + ")");
            return std::nullopt;
        }
        return std::move(result.message);
    }

    void started(protocol::TournamentStart start) {
        mTournamentId = start.tournamentId;
        mPhase = Phase::PLAYING;
        {
            // The lock ends with this block, before emit(): a sink that asked inTournament() under
            // it would lock the same mutex twice.
            std::lock_guard lock(mOwner.mStateMutex);
            mOwner.mInTournament = true;
            // A length of 1000000 s is kept as 604800, which secondsLeft() can return as an int.
            mOwner.mTournamentSeconds = std::min<uint32_t>(start.timeSeconds, MAX_TOURNAMENT_SECONDS);
            mOwner.mStartedAt = mLoop.now();
        }
        TournamentEvent event;
        event.kind = TournamentEvent::Kind::STARTED;
        event.start = std::move(start);
        emit(std::move(event));
    }

    // The link is gone or unusable: a tournament in play ends, a search fails; both say why.
    void lose(const std::string& reason, bool refused = false) {
        // Copied before finish() sets IDLE, since the phase decides between an ended tournament, a
        // failed search and no report at all.
        const Phase phase = mPhase;
        const std::string where = mLink ? mLink->describe() : "the tournament service";
        finish();
        if (phase == Phase::IDLE)
            return;
        TournamentEvent event;
        if (phase == Phase::PLAYING) {
            event.kind = TournamentEvent::Kind::ENDED;
            event.lost = true;
            event.end.tournamentId = mTournamentId;
            event.message = refused ? reason
                                    : "The connection to the tournament server was lost (" + reason +
                                          "), so this versus game is over.";
        } else {
            event.kind = TournamentEvent::Kind::FAILED;
            event.message = refused ? reason : "Cannot reach " + where + " (" + reason + ").";
        }
        log("Tournament: " + (refused ? std::string("refused") : "link down: " + reason));
        emit(std::move(event));
    }

    void fail(const std::string& message) {
        TournamentEvent event;
        event.kind = TournamentEvent::Kind::FAILED;
        event.message = message;
        emit(std::move(event));
    }

    // Back to no connection; nothing of the old one is reported any more.
    void finish() {
        mSession.close();
        // A watch timer holding the old number sees the difference and stops, even if a new search
        // is open by then.
        ++mOpening;
        mPhase = Phase::IDLE;
        mForfeited = false;
        mLoop.cancel(mPing);
        mPing = 0;
        std::lock_guard lock(mOwner.mStateMutex);
        mOwner.mInTournament = false;
    }

    // While a link is open: a ping now and then, and a server that went quiet (a hello never
    // answered, a link that died without a word) is given up instead of waited for.
    void watch() {
        // The timer runs once and arms itself again at the end, so each early return below also
        // ends the watching.
        mPing = mLoop.after(WATCH_INTERVAL, [this, opening = mOpening] {
            mPing = 0;
            if (opening != mOpening || mPhase == Phase::IDLE)
                return;
            const auto now = mLoop.now();
            const auto& helloTimeout = mOwner.mConfig.helloTimeout;
            // Counted from the moment the link opened; the time spent connecting is not part of
            // it.
            if (mPhase == Phase::GREETING && now - mOpenedAt > helloTimeout) {
                lose("no answer to the hello within " + std::to_string(helloTimeout.count()) + " ms");
                return;
            }
            // With a server gone silent, pings go out about 20 s and 40 s after the last one, and
            // the link is given up soon after 45 s of silence.
            if (now - mLastHeard > SILENCE_LIMIT) {
                lose("nothing heard from the server for " + std::to_string(SILENCE_LIMIT.count()) + " s");
                return;
            }
            if (now - mLastPing >= PING_INTERVAL) {
                send(protocol::Ping{++mPingToken});
                mLastPing = now;
            }
            watch();
        });
    }

    template <typename Message> void send(const Message& message) { mSession.send(message); }

    void emit(TournamentEvent event) {
        // The number lets the receiver tell a late event of an earlier search from one of the
        // current search.
        event.search = mSearch;
        event.playerId = mPlayerId;
        mOwner.mSink(std::move(event));
    }

    void log(const std::string& line) {
        TournamentEvent event;
        event.kind = TournamentEvent::Kind::LOG;
        event.message = line;
        emit(std::move(event));
    }

    TournamentConnection& mOwner;
    TournamentLoop& mLoop;
    TournamentLoop::TimerId mPing = 0;
    std::unique_ptr<TournamentLink> mLink;
    ServerSession mSession;
    std::optional<protocol::Sha256Digest> mBankHash;
    Phase mPhase = Phase::IDLE;
    uint64_t mOpening = 0; // counts link openings, so late callbacks of an old one are told apart
    uint64_t mSearch = 0;
    uint32_t mPingToken = 0;
    TournamentLoop::Clock::time_point mOpenedAt{};
    TournamentLoop::Clock::time_point mLastHeard{};
    TournamentLoop::Clock::time_point mLastPing{};
    bool mForfeited = false;
    std::string mPlayerName;
    std::string mPlayerId;
    std::string mTournamentId;
};

TournamentConnection::TournamentConnection(Config config, EventSink sink)
    : mConfig(std::move(config)), mSink(std::move(sink)) {}

TournamentConnection::~TournamentConnection() {
    stop();
}

// The loop and the network are made on first use, so a client that never plays versus starts
// neither. The raw network pointer stays valid in queued work because stop() destroys the network
// as the loop's last work.
void TournamentConnection::post(std::function<void(Network&)> work) {
    if (mStopped)
        return;
    if (!mLoop) {
        mLoop = mConfig.route.loop();
        mNetwork = std::make_unique<Network>(*this, *mLoop);
    }
    mLoop->post([network = mNetwork.get(), work = std::move(work)] { work(*network); });
}

void TournamentConnection::beginSearch(uint64_t search, const std::string& playerName) {
    {
        // Stored here and not on the loop, so playerName() gives the new name as soon as this call
        // returns.
        std::lock_guard lock(mStateMutex);
        mPlayerName = playerName;
    }
    post([search, playerName](Network& network) { network.beginSearch(search, playerName); });
}

void TournamentConnection::cancelSearch() {
    post([](Network& network) { network.cancel(); });
}

void TournamentConnection::sendPeerData(std::vector<uint8_t> data) {
    // Spares the loop work outside a tournament; Network checks again when the work runs.
    if (inTournament())
        post([data = std::move(data)](Network& network) mutable { network.sendPeerData(std::move(data)); });
}

void TournamentConnection::reportScore(uint32_t score) {
    if (inTournament())
        post([score](Network& network) { network.reportScore(score); });
}

void TournamentConnection::forfeit() {
    {
        std::lock_guard lock(mStateMutex);
        if (!mInTournament)
            return;
        // Cleared on the calling thread, so the game is out at once and a second call does
        // nothing; the loop sends the forfeit later.
        mInTournament = false;
    }
    post([](Network& network) { network.forfeit(); });
}

void TournamentConnection::stop() {
    if (mStopped)
        return;
    // Set first, so post() takes no new work and the destructor's call after an explicit stop()
    // returns at once.
    mStopped = true;
    if (!mLoop)
        return;
    // The network and what it owns go on the loop; after that the loop runs nothing of them.
    mLoop->stop([this] {
        mNetwork->shutdown();
        mNetwork.reset();
    });
    // Only now, because the network holds a reference to the loop.
    mLoop.reset();
}

bool TournamentConnection::inTournament() const {
    std::lock_guard lock(mStateMutex);
    return mInTournament;
}

int TournamentConnection::secondsLeft() const {
    std::lock_guard lock(mStateMutex);
    if (!mInTournament || !mLoop)
        return 0;
    // For a 120 s tournament 30.4 s after its start, 89.6 s are left and 89 is returned; the last
    // part of a second already gives 0.
    const auto elapsed = mLoop->now() - mStartedAt;
    const auto left = std::chrono::seconds(mTournamentSeconds) - elapsed;
    return left.count() > 0 ? static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(left).count())
                            : 0;
}

std::string TournamentConnection::playerName() const {
    std::lock_guard lock(mStateMutex);
    return mPlayerName;
}
