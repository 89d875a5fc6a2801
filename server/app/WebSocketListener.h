#pragma once

#include "app/Acceptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class SessionRegistry;

// The players' WebSocket port (for browsers): each accepted socket becomes a WebSocketSession
// under the same cap as TCP; at the cap the upgrade is answered 503.
class WebSocketListener {
public:
    // allowedOrigins: the page origins whose handshakes are taken; empty takes any.
    WebSocketListener(SessionRegistry& registry, std::vector<std::string> allowedOrigins);

    bool open(const std::string& host, uint16_t port);
    uint16_t port() const { return mAcceptor.port(); }

private:
    void accepted(asio::ip::tcp::socket socket);

    SessionRegistry& mRegistry;
    std::vector<std::string> mAllowedOrigins;
    Acceptor mAcceptor;
};

} // namespace server
