#pragma once

#include "app/ClientSession.h"
#include "app/Net.h"
#include "app/ServerOptions.h"
#include "service/Service.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace server {

class Metrics;

// Every client session of the process, over TCP and WebSocket alike: one connection cap, one
// sweep of the time-outs, and the two ways of ending: a drain (no new players, running
// tournaments play to their end or to the drain's limit) and a stop.
class SessionRegistry {
public:
    SessionRegistry(asio::io_context& io, Service& service, const ServerOptions& options, Metrics& metrics);

    asio::io_context& io() { return mIo; }
    Service& service() { return mService; }
    const ServerOptions& options() const { return mOptions; }
    Metrics& metrics() { return mMetrics; }
    // The one read buffer TCP sessions read into; its bytes are used before the next read.
    std::array<uint8_t, 64 * 1024>& readBuffer() { return mReadBuffer; }

    // True when one more connection fits under the cap; otherwise the refusal is counted and
    // logged (at most once a second) and the caller turns the client away.
    bool admit();
    // True (counted and logged at most once a second) when --max-per-address connections from the
    // peer's address are open; the caller refuses it ADDRESS_FULL.
    bool addressFull(const asio::ip::tcp::socket& socket);
    uint64_t nextId() { return mNextSession++; }
    void add(std::shared_ptr<ClientSession> session);
    void sessionEnded(uint64_t id);
    size_t count(TransportKind kind) const;
    size_t size() const { return mSessions.size(); }

    // Called when the registry stops taking connections (acceptors close).
    void onStop(std::function<void()> closeAcceptor) { mCloseAcceptors.push_back(std::move(closeAcceptor)); }
    bool draining() const { return mDraining; }
    bool stopping() const { return mStopping; }
    // Refuses new players, lets running tournaments finish (at most limit), then stops.
    void drain(Duration limit, std::function<void()> done);
    // Ends the tournaments, refuses every client with SHUTTING_DOWN and calls done once they are
    // gone (or after a grace period).
    void stop(std::function<void()> done);

    // When the bytes now being handled were read (zero outside a read), for the relay latency.
    void setHandlingSince(TimePoint at) { mHandlingSince = at; }
    TimePoint handlingSince() const { return mHandlingSince; }

private:
    void scheduleSweep();
    std::vector<std::shared_ptr<ClientSession>> snapshot() const;
    bool tournamentsLeft() const;
    void checkDrained();
    void checkStopped();

    asio::io_context& mIo;
    Service& mService;
    const ServerOptions& mOptions;
    Metrics& mMetrics;
    asio::steady_timer mSweepTimer;
    asio::steady_timer mDrainTimer;
    asio::steady_timer mStopTimer;
    std::unordered_map<uint64_t, std::shared_ptr<ClientSession>> mSessions;
    // Open connections by peer address, and each session's address (with --max-per-address).
    std::unordered_map<std::string, size_t> mPerAddress;
    std::unordered_map<uint64_t, std::string> mAddressOf;
    TimePoint mLastAddressLog{};
    std::array<size_t, 2> mCounts{};
    std::array<uint8_t, 64 * 1024> mReadBuffer{};
    std::vector<std::function<void()>> mCloseAcceptors;
    uint64_t mNextSession = 1;
    TimePoint mLastFullLog{};
    uint64_t mRefusedFull = 0;
    TimePoint mHandlingSince{};
    bool mDraining = false;
    bool mStopping = false;
    std::function<void()> mDone;
};

} // namespace server
