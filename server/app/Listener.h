#pragma once

#include "app/ServerOptions.h"
#include "service/Service.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace server {

class Session;

// Accepts connections up to the cap, keeps the sessions, sweeps their time-outs once a second and
// stops them all when the server stops.
class Listener {
public:
    Listener(asio::io_context& io, Service& service, const ServerOptions& options);

    // False (logged) when the address cannot be bound.
    bool open();
    uint16_t port() const;
    // Ends the tournaments, refuses every client with SHUTTING_DOWN and calls done once they are gone
    // (or after a grace period).
    void stop(std::function<void()> done);

    asio::io_context& io() { return mIo; }
    Service& service() { return mService; }
    const ServerOptions& options() const { return mOptions; }
    // The one read buffer every session reads into; its bytes are used before the next read.
    std::array<uint8_t, 64 * 1024>& readBuffer() { return mReadBuffer; }
    void sessionEnded(uint64_t id);
    size_t sessionCount() const { return mSessions.size(); }

private:
    void accept();
    void refuseFull(asio::ip::tcp::socket& socket);
    void scheduleSweep();
    void checkStopped();

    asio::io_context& mIo;
    Service& mService;
    const ServerOptions& mOptions;
    asio::ip::tcp::acceptor mAcceptor;
    asio::steady_timer mSweepTimer;
    asio::steady_timer mRetryTimer;
    asio::steady_timer mStopTimer;
    std::unordered_map<uint64_t, std::shared_ptr<Session>> mSessions;
    std::array<uint8_t, 64 * 1024> mReadBuffer{};
    uint64_t mNextSession = 1;
    TimePoint mLastFullLog{};
    uint64_t mRefusedFull = 0;
    bool mStopping = false;
    std::function<void()> mStopped;
};

} // namespace server
