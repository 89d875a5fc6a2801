#include "app/Listener.h"

#include "app/Session.h"
#include "app/SessionRegistry.h"
#include "protocol/Codec.h"
#include "protocol/ServerMessages.h"

namespace server {

Listener::Listener(SessionRegistry& registry) : mRegistry(registry), mAcceptor(registry.io(), "players") {}

bool Listener::open(const std::string& host, uint16_t port) {
    if (!mAcceptor.open(host, port, [this](asio::ip::tcp::socket socket) { accepted(std::move(socket)); })) {
        return false;
    }
    mAcceptor.setRefuser([](asio::ip::tcp::socket& socket) { refuseFull(socket); });
    mRegistry.onStop([this] { mAcceptor.close(); });
    return true;
}

void Listener::refuseFull(asio::ip::tcp::socket& socket) {
    const auto refusal = protocol::encode(protocol::Refused{protocol::ErrorCode::SERVER_FULL, "server full"});
    asio::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(refusal), ignored);
    socket.close(ignored);
}

void Listener::accepted(asio::ip::tcp::socket socket) {
    if (!mRegistry.admit()) {
        refuseFull(socket);
        return;
    }
    if (mRegistry.addressFull(socket)) {
        const auto refusal = protocol::encode(
            protocol::Refused{protocol::ErrorCode::ADDRESS_FULL, "too many connections from this address"});
        asio::error_code ignored;
        socket.non_blocking(true, ignored);
        socket.write_some(asio::buffer(refusal), ignored);
        socket.close(ignored);
        return;
    }
    std::string peer = Acceptor::describePeer(socket);
    mRegistry.add(
        std::make_shared<Session>(std::move(socket), mRegistry, mRegistry.nextId(), std::move(peer)));
}

} // namespace server
