/*
 * Owns the client sessions from their admission to their end and shuts them down in order. A
 * session is counted when added and uncounted when it reports its end, and those counts back the
 * caps in total and per address. A repeating timer sweeps the sessions and notices when a drain
 * has run out of tournaments. Drain leads into stop, stop refuses the clients, and the callback
 * kept in mDone runs once the last session is gone.
 */
#include "app/SessionRegistry.h"

#include "service/Log.h"

namespace server {

namespace {

constexpr auto SWEEP_INTERVAL = std::chrono::milliseconds(500);
// How long stop waits for clients to leave before it aborts those still connected.
constexpr auto STOP_GRACE = std::chrono::seconds(3);

} // namespace

// The sweep starts with the registry and the timer callbacks hold a plain this, so the registry
// must outlive any handler still pending on the io_context.
SessionRegistry::SessionRegistry(asio::io_context& io, Service& service, const ServerOptions& options,
                                 Metrics& metrics)
    : mIo(io), mService(service), mOptions(options), mMetrics(metrics), mSweepTimer(io), mDrainTimer(io),
      mStopTimer(io) {
    scheduleSweep();
}

bool SessionRegistry::admit() {
    if (mSessions.size() < mOptions.maxConnections) {
        return true;
    }
    ++mRefusedFull;
    mService.stats().refused(protocol::ErrorCode::SERVER_FULL);
    const TimePoint now = Clock::now();
    // Only the log line is held to one a second; the counter above goes up with each refusal, so
    // the logged total is complete.
    if (now - mLastFullLog >= std::chrono::seconds(1)) {
        mLastFullLog = now;
        Log::write(LogLevel::WARN, "connection cap of " + std::to_string(mOptions.maxConnections) +
                                       " reached; " + std::to_string(mRefusedFull) +
                                       " connections refused so far");
    }
    return false;
}

namespace {

// "1.2.3.4:5678", "ws ::1:5678" -> the address alone.
std::string addressOfPeer(std::string peer) {
    // The prefix has to go, so that an address counts the same over WebSocket and TCP.
    if (peer.rfind("ws ", 0) == 0) {
        peer.erase(0, 3);
    }
    // The last colon is the one before the port; an IPv6 address has others before it.
    const size_t colon = peer.rfind(':');
    return colon == std::string::npos ? peer : peer.substr(0, colon);
}

} // namespace

bool SessionRegistry::addressFull(const asio::ip::tcp::socket& socket) {
    if (mOptions.maxPerAddress == 0) {
        return false;
    }
    asio::error_code error;
    const auto endpoint = socket.remote_endpoint(error);
    // The key is the address as asio prints it and must equal what addressOfPeer cuts from the
    // peer text in add, or the count is not found. If the remote address cannot be read, the
    // connection counts as not over the limit.
    const auto found = error ? mPerAddress.end() : mPerAddress.find(endpoint.address().to_string());
    // With a limit of 3, a connection passes while 2 are open and is refused while 3 are.
    if (found == mPerAddress.end() || found->second < mOptions.maxPerAddress) {
        return false;
    }
    mService.stats().refused(protocol::ErrorCode::ADDRESS_FULL);
    const TimePoint now = Clock::now();
    if (now - mLastAddressLog >= std::chrono::seconds(1)) {
        mLastAddressLog = now;
        Log::write(LogLevel::WARN, "connection from " + found->first + " refused: " +
                                       std::to_string(mOptions.maxPerAddress) + " already open from it");
    }
    return true;
}

void SessionRegistry::add(std::shared_ptr<ClientSession> session) {
    // The kind is used as an index into the two counters, so a further TransportKind needs a
    // larger mCounts.
    ++mCounts[static_cast<size_t>(session->kind())];
    if (mOptions.maxPerAddress > 0) {
        const std::string address = addressOfPeer(session->connection().peer());
        ++mPerAddress[address];
        // The address is kept under the session's id, so that sessionEnded lowers the same count
        // that was raised here.
        mAddressOf[session->id()] = address;
    }
    auto& added = mSessions[session->id()];
    added = std::move(session);
    added->start();
}

size_t SessionRegistry::count(TransportKind kind) const {
    return mCounts[static_cast<size_t>(kind)];
}

// Copies the pointers, for loops whose calls may end sessions: the map may then change, and the
// sessions stay alive until the copy goes.
std::vector<std::shared_ptr<ClientSession>> SessionRegistry::snapshot() const {
    std::vector<std::shared_ptr<ClientSession>> sessions;
    sessions.reserve(mSessions.size());
    for (const auto& [id, session] : mSessions) {
        sessions.push_back(session);
    }
    return sessions;
}

void SessionRegistry::scheduleSweep() {
    mSweepTimer.expires_after(SWEEP_INTERVAL);
    mSweepTimer.async_wait([this](const asio::error_code& error) {
        // An error here means the wait was cancelled, and returning ends the chain of sweeps.
        if (error) {
            return;
        }
        // A session's sweep never ends it in the same call (ends are posted), so the map can be
        // walked as it is: no copy of twenty thousand pointers twice a second.
        const TimePoint now = Clock::now();
        for (auto& [id, session] : mSessions) {
            session->sweep(now);
        }
        // Nothing here reports a tournament's end to the registry, so a drain notices it at a
        // sweep, normally within half a second.
        checkDrained();
        scheduleSweep();
    });
}

// An id no longer in the map is ignored, so a repeated report does not lower the counts twice.
void SessionRegistry::sessionEnded(uint64_t id) {
    auto found = mSessions.find(id);
    if (found == mSessions.end()) {
        return;
    }
    --mCounts[static_cast<size_t>(found->second->kind())];
    if (auto address = mAddressOf.find(id); address != mAddressOf.end()) {
        // An address with no connections left is erased, which keeps the map from growing with
        // every address ever seen.
        if (--mPerAddress[address->second] == 0) {
            mPerAddress.erase(address->second);
        }
        mAddressOf.erase(address);
    }
    mSessions.erase(found);
    checkStopped();
}

bool SessionRegistry::tournamentsLeft() const {
    if (mService.lobby().tournamentCount() > 0) {
        return true;
    }
    // A player of ours may play in a tournament another process runs.
    for (const auto& [id, session] : mSessions) {
        if (session->connection().inTournament()) {
            return true;
        }
    }
    return false;
}

void SessionRegistry::drain(Duration limit, std::function<void()> done) {
    // A second drain, or one after stop, does nothing, and its done is not called.
    if (mDraining || mStopping) {
        return;
    }
    mDraining = true;
    mDone = std::move(done);
    mService.setDraining(true);
    Log::write(LogLevel::INFO,
               "draining: " + std::to_string(mSessions.size()) + " connections, " +
                   std::to_string(mService.lobby().tournamentCount()) + " tournaments play on for at most " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                   " s; new players are refused");
    mDrainTimer.expires_after(limit);
    mDrainTimer.async_wait([this](const asio::error_code& error) {
        // The timer is cancelled when stop comes first; mStopping also covers an expiry already
        // queued by then.
        if (!error && !mStopping) {
            Log::write(LogLevel::INFO, "drain time is up");
            stop(std::move(mDone));
        }
    });
    const TimePoint now = Clock::now();
    for (auto& session : snapshot()) {
        session->sweep(now);
    }
    // With no tournament running the drain is over at once and goes straight to stop.
    checkDrained();
}

void SessionRegistry::checkDrained() {
    if (mDraining && !mStopping && !tournamentsLeft()) {
        Log::write(LogLevel::INFO, "drained: every tournament has ended");
        stop(std::move(mDone));
    }
}

void SessionRegistry::stop(std::function<void()> done) {
    if (mStopping) {
        return;
    }
    mStopping = true;
    // Replaces a callback kept by drain. When drain itself leads here, it hands over that same
    // callback.
    mDone = std::move(done);
    mDrainTimer.cancel();
    for (auto& closeAcceptor : mCloseAcceptors) {
        closeAcceptor();
    }
    Log::write(LogLevel::INFO, "stopping: " + std::to_string(mSessions.size()) + " connections, " +
                                   std::to_string(mService.lobby().tournamentCount()) + " tournaments");
    mService.stop();
    // A refusal may end a session and change the map, so the loop walks a snapshot.
    for (auto& session : snapshot()) {
        session->connection().refuse(protocol::ErrorCode::SHUTTING_DOWN, "the server is stopping");
    }
    mStopTimer.expires_after(STOP_GRACE);
    mStopTimer.async_wait([this](const asio::error_code& error) {
        // The timer is cancelled once all are gone; if it does expire, the abort takes the
        // remaining sessions down without waiting for their output.
        if (!error) {
            for (auto& session : snapshot()) {
                session->abort("server stopped");
            }
        }
    });
    // Without sessions no sessionEnded will follow, so the stop has to be completed from here.
    checkStopped();
}

void SessionRegistry::checkStopped() {
    if (mStopping && mSessions.empty() && mDone) {
        mSweepTimer.cancel();
        mStopTimer.cancel();
        auto done = std::move(mDone);
        // A moved-from std::function may still test as set, so it is emptied explicitly; the mDone
        // test above then keeps done from running twice.
        mDone = nullptr;
        done();
    }
}

} // namespace server
