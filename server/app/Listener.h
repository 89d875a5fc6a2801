#pragma once

#include "app/Acceptor.h"

#include <cstdint>
#include <string>

namespace server {

class SessionRegistry;

// The players' TCP port: each accepted socket becomes a Session, or is refused SERVER_FULL at
// the cap.
class Listener {
public:
    Listener(SessionRegistry& registry);

    // False (logged) when the address cannot be bound.
    bool open(const std::string& host, uint16_t port);
    uint16_t port() const { return mAcceptor.port(); }

private:
    void accepted(asio::ip::tcp::socket socket);
    static void refuseFull(asio::ip::tcp::socket& socket);

    SessionRegistry& mRegistry;
    Acceptor mAcceptor;
};

} // namespace server
