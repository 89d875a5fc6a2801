#pragma once

#include "app/Net.h"

#include <cstdint>
#include <functional>
#include <string>

namespace server {

// A listening TCP socket that hands every accepted socket on; an accept that fails (out of
// descriptors, most likely) is retried a little later rather than in a spin.
class Acceptor {
public:
    using Handler = std::function<void(asio::ip::tcp::socket)>;

    // what: how the log names it ("players", "WebSocket", "metrics").
    Acceptor(asio::io_context& io, std::string what);

    // False (logged) when the address cannot be bound.
    bool open(const std::string& host, uint16_t port, Handler handler);
    void close();
    uint16_t port() const;

    static std::string describePeer(const asio::ip::tcp::socket& socket);

private:
    void accept();

    asio::ip::tcp::acceptor mAcceptor;
    asio::steady_timer mRetryTimer;
    std::string mWhat;
    Handler mHandler;
    bool mClosed = false;
};

} // namespace server
