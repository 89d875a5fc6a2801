#pragma once

#include "app/Net.h"

#include <cstdint>
#include <functional>
#include <string>

namespace server {

// A listening TCP socket that hands every accepted socket on. It keeps one descriptor in reserve:
// when the process is out of descriptors, the reserve is let go to take each waiting connection and
// hand it to the refuser (which says "server full"), so clients are told at once instead of
// waiting in the backlog. Other failed accepts are retried a little later rather than in a spin.
class Acceptor {
public:
    using Handler = std::function<void(asio::ip::tcp::socket)>;

    // what: how the log names it ("players", "WebSocket", "metrics").
    Acceptor(asio::io_context& io, std::string what);

    // False (logged) when the address cannot be bound.
    bool open(const std::string& host, uint16_t port, Handler handler);
    // What is done with a connection taken on the reserve descriptor before it is closed.
    void setRefuser(std::function<void(asio::ip::tcp::socket&)> refuser) { mRefuser = std::move(refuser); }
    void close();
    uint16_t port() const;

    static std::string describePeer(const asio::ip::tcp::socket& socket);

private:
    void accept();
    // Out of descriptors: refuses what waits, on the reserve; false when even that failed.
    bool refuseOnReserve();
    void holdReserve();

    asio::ip::tcp::acceptor mAcceptor;
    asio::steady_timer mRetryTimer;
    std::string mWhat;
    Handler mHandler;
    std::function<void(asio::ip::tcp::socket&)> mRefuser;
    int mReserve = -1;
    uint64_t mRefusedOut = 0;
    std::chrono::steady_clock::time_point mLastOutLog{};
    bool mClosed = false;
};

} // namespace server
