#pragma once

#include "service/ServiceStats.h"
#include "service/Timers.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace server {

// What the metrics endpoint reports, in Prometheus' text format: the gauges read at the scrape,
// the service's counters, refused handshakes and the relay latency histogram (from reading a
// player's peer data to writing it to the other player's socket).
class Metrics {
public:
    struct Gauges {
        size_t tcpConnections = 0;
        size_t webSocketConnections = 0;
        size_t waiting = 0;
        size_t tournaments = 0;
        bool draining = false;
    };

    void observeRelay(Duration latency);
    // reason: an upper-case label value ("ORIGIN_NOT_ALLOWED", "BAD_HANDSHAKE").
    void refusedHandshake(const std::string& reason) { ++mHandshakeRefusals[reason]; }

    std::string render(const Gauges& gauges, const ServiceStats& stats) const;

private:
    static constexpr std::array<double, 12> BUCKETS = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                       0.01,   0.025,   0.05,   0.1,   0.25,   1.0};
    std::array<uint64_t, BUCKETS.size()> mBuckets{};
    uint64_t mRelayCount = 0;
    double mRelaySum = 0;
    std::map<std::string, uint64_t> mHandshakeRefusals;
};

} // namespace server
