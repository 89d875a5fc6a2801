#pragma once

#include "app/Acceptor.h"

#include <functional>
#include <string>

namespace server {

// The operator's HTTP port, apart from the players': GET /metrics (Prometheus text) and
// GET /healthz (200 while players are taken, 503 while draining). One request per connection,
// a few connections at once, each cut off after a few seconds.
class MetricsEndpoint {
public:
    MetricsEndpoint(asio::io_context& io, std::function<std::string()> metrics,
                    std::function<bool()> healthy);

    bool open(const std::string& host, uint16_t port);
    void close() { mAcceptor.close(); }
    uint16_t port() const { return mAcceptor.port(); }

private:
    void accepted(asio::ip::tcp::socket socket);

    Acceptor mAcceptor;
    std::function<std::string()> mMetrics;
    std::function<bool()> mHealthy;
    size_t mOpen = 0;
};

} // namespace server
