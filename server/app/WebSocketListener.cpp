/*
 * Turns each socket accepted on the WebSocket port into a session in the registry, or refuses it
 * when the total or its address is full.
 */
#include "app/WebSocketListener.h"

#include "app/SessionRegistry.h"
#include "app/WebSocketSession.h"

namespace server {

WebSocketListener::WebSocketListener(SessionRegistry& registry, std::vector<std::string> allowedOrigins)
    : mRegistry(registry), mAllowedOrigins(std::move(allowedOrigins)), mAcceptor(registry.io(), "WebSocket") {
}

bool WebSocketListener::open(const std::string& host, uint16_t port) {
    if (!mAcceptor.open(host, port, [this](asio::ip::tcp::socket socket) { accepted(std::move(socket)); })) {
        return false;
    }
    // Registered only after a successful open, so a failed one leaves no stop action behind.
    mRegistry.onStop([this] { mAcceptor.close(); });
    return true;
}

void WebSocketListener::accepted(asio::ip::tcp::socket socket) {
    if (!mRegistry.admit() || mRegistry.addressFull(socket)) {
        WebSocketSession::refuseFull(socket);
        return;
    }
    std::string peer = "ws " + Acceptor::describePeer(socket);
    // The registry gets the shared pointer; nothing is kept here.
    mRegistry.add(std::make_shared<WebSocketSession>(std::move(socket), mRegistry, mRegistry.nextId(),
                                                     std::move(peer), mAllowedOrigins));
}

} // namespace server
