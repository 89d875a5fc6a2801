/*
 * Turns each submit() or query() into one Request that runs on the network loop: it checks the
 * address and the bank hash, opens a TcpTournamentLink through a ServerSession, sends its frame on
 * the welcome and ends through done(). mRequests keeps a request alive while its timer and session
 * point back to it, and is touched on the loop. mOutstanding is also read by callers' threads, so
 * it sits under mMutex. Query results return through the engine's scheduler.
 */
#include "RemoteLeaderboards.h"

#include "AsioTournamentLoop.h"
#include "ServerSession.h"
#include "TcpTournamentLink.h"

#include "protocol/BankContentHash.h"
#include "protocol/HostPort.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

#include <optional>

namespace {

constexpr const char* CLIENT_VERSION = "quillory-desktop";

void note(const std::string& why) {
    engine::log("Leaderboard server: %s", why.c_str());
}

// Runs function on the main thread, unless the owner is gone by then.
void onMainThread(const std::weak_ptr<bool>& alive, std::function<void()> function) {
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->performFunctionInMainThread([alive, function = std::move(function)] {
        // Tested when the function runs, not when it is queued: the owner may go in between.
        if (alive.lock())
            function();
    });
}

} // namespace

// One request on the loop: a connection, the hello, the request, its answer (for a query), the end.
class RemoteLeaderboards::Request : private ServerSession::Owner {
public:
    // What the request sends once welcomed; an answer to wait for when onTop is set.
    Request(RemoteLeaderboards& owner, std::string player, std::vector<uint8_t> frame, TopCallback onTop)
        : mOwner(owner), mPlayer(std::move(player)), mFrame(std::move(frame)), mOnTop(std::move(onTop)),
          mSession(*this) {}

    void start(uint64_t id) {
        mId = id;
        const std::optional<protocol::HostPort> where = protocol::parseHostPort(mOwner.mAddress);
        // Port 0 is turned down too, as there is nothing to connect to. done() works here although
        // no link or timer exists yet.
        if (!where || where->port == 0)
            return done(false, "address is not HOST:PORT");
        std::string error;
        const auto hash = protocol::BankContentHash::cachedOf(mOwner.mBankDatabase, &error);
        if (!hash)
            return done(false, "no bank hash of " + mOwner.mBankDatabase + ": " + error);
        mLink = std::make_unique<TcpTournamentLink>(*mOwner.mLoop->io(), where->host, where->port);
        // This deadline covers the whole exchange, from resolving to the answer. At 3 s it comes
        // before the link's own 5 s connect limit.
        mTimer = mOwner.mLoop->after(std::chrono::milliseconds(TIMEOUT_MS), [this] {
            // The timer has fired, so finish() must not cancel it by its old id.
            mTimer = 0;
            done(false, "no answer in time");
        });
        mSession.open(*mLink, protocol::Hello{mPlayer, CLIENT_VERSION, *hash});
    }

    // Before the loop stops.
    void cancel() {
        // Goes to finish() and not done(): the callback is dropped unheard, and no erase is posted
        // to a loop that is stopping.
        mOnTop = nullptr;
        finish();
    }

private:
    void sessionOpened() override { mOpened = true; }
    void sessionWelcomed(const protocol::Welcome&) override {
        // mFrame was encoded when the request was made, so it goes straight to the link, past
        // ServerSession::send(), which encodes a message.
        mLink->send(mFrame);
        // A query made with an empty callback also ends here, since mOnTop is what tells the two
        // kinds apart.
        if (!mOnTop)
            done(true, ""); // a submission needs no answer; the link still writes it out
    }
    void sessionRefused(const protocol::Refused& refused) override {
        done(false, "refused: " + refused.message);
    }
    void sessionFrame(const protocol::FrameView& frame) override {
        if (frame.type == protocol::MessageType::LEADERBOARD_TOP) {
            auto top = protocol::decode<protocol::LeaderboardTop>(frame);
            if (!top.ok())
                return done(false, "an answer this game cannot read");
            for (const protocol::LeaderboardEntry& entry : top.message.entries)
                mEntries.push_back({entry.playerName, entry.score});
            return done(true, "");
        }
        // Frames of other types are passed over, and the request goes on waiting until its answer
        // or the deadline.
        if (frame.type == protocol::MessageType::ERROR) {
            const auto error = protocol::decode<protocol::Error>(frame);
            done(false, "error: " + (error.ok() ? error.message.message : std::string("unreadable")));
        }
    }
    void sessionLost(const std::string& reason) override {
        // mOpened tells a server that was never reached from one that dropped the connection
        // later.
        done(false, (mOpened ? "the connection broke: " : "cannot connect: ") + reason);
    }

    // The single way out for success, refusal, loss and timeout. mDone lets the first outcome win,
    // so the callback is queued once and mOutstanding drops once per request.
    void done(bool ok, const std::string& why) {
        if (mDone)
            return;
        mDone = true;
        if (!why.empty())
            note(why);
        // The callback and a copy of the entries travel in the closure, because the request may be
        // erased before the main thread gets to it. On failure the entries are normally empty.
        if (mOnTop)
            onMainThread(mOwner.mAlive,
                         [onTop = std::move(mOnTop), ok, entries = mEntries] { onTop(ok, entries); });
        finish();
        mOwner.finished(mId);
    }

    void finish() {
        if (mTimer != 0)
            mOwner.mLoop->cancel(mTimer);
        mTimer = 0;
        mSession.close();
    }

    RemoteLeaderboards& mOwner;
    std::string mPlayer;
    std::vector<uint8_t> mFrame;
    TopCallback mOnTop;
    // Declared before mSession so that it is destroyed after it: the session's destructor closes
    // the link it points to.
    std::unique_ptr<TcpTournamentLink> mLink;
    ServerSession mSession;
    TournamentLoop::TimerId mTimer = 0;
    std::vector<Entry> mEntries;
    uint64_t mId = 0;
    bool mOpened = false;
    bool mDone = false;
};

RemoteLeaderboards::RemoteLeaderboards(std::string address, std::string bankDatabase)
    : mAddress(std::move(address)), mBankDatabase(std::move(bankDatabase)),
      mLoop(std::make_unique<AsioTournamentLoop>()) {}

RemoteLeaderboards::~RemoteLeaderboards() {
    *mAlive = false;
    // Answers already queued for the main thread hold a weak pointer to this, so from here on they
    // do nothing.
    mAlive.reset();
    // The requests and their links go on the loop, which then stops.
    mLoop->stop([this] {
        for (auto& [id, request] : mRequests)
            request->cancel();
        mRequests.clear();
    });
}

void RemoteLeaderboards::start(std::shared_ptr<Request> request) {
    {
        // Counted before the post, so that waitUntilIdle() called right after submit() already
        // sees the request.
        std::lock_guard<std::mutex> lock(mMutex);
        ++mOutstanding;
    }
    mLoop->post([this, request] {
        const uint64_t id = mNextRequest++;
        // Stored before it starts: start() can fail at once, on a bad address for example, and the
        // erase that follows must find the entry.
        mRequests.emplace(id, request);
        request->start(id);
    });
}

void RemoteLeaderboards::finished(uint64_t id) {
    // Still inside the request's own call: it goes once that has returned.
    mLoop->post([this, id] { mRequests.erase(id); });
    std::lock_guard<std::mutex> lock(mMutex);
    --mOutstanding;
    mIdle.notify_all();
}

// When this returns, query callbacks have been handed to the main thread but need not have run
// there yet.
void RemoteLeaderboards::waitUntilIdle() {
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return mOutstanding == 0; });
}

void RemoteLeaderboards::submit(const std::string& player, const std::string& leaderboard, int64_t score) {
    start(std::make_shared<Request>(
        *this, player, protocol::encode(protocol::SubmitLeaderboardScore{leaderboard, score}), nullptr));
}

void RemoteLeaderboards::query(const std::string& player, const std::string& leaderboard, TopCallback onTop) {
    start(std::make_shared<Request>(*this, player, protocol::encode(protocol::QueryLeaderboard{leaderboard}),
                                    std::move(onTop)));
}
