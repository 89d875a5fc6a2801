#include "app/Metrics.h"

#include <cstdio>

namespace server {

namespace {

// Label values for the refusals, by error code (index); empty for codes that are not errors.
constexpr const char* CODE_NAMES[] = {
    "",
    "MALFORMED_FRAME",
    "UNSUPPORTED_VERSION",
    "FRAME_TOO_LARGE",
    "HELLO_REQUIRED",
    "BANK_MISMATCH",
    "BAD_PLAYER_NAME",
    "SERVER_FULL",
    "IDLE_TIMEOUT",
    "READ_TIMEOUT",
    "SHUTTING_DOWN",
    "RATE_LIMITED",
    "FORGED_SENDER",
    "NOT_IN_TOURNAMENT",
    "SCORE_DECREASED",
    "STRIKES_OUT_OF_RANGE",
    "ALREADY_IN_MATCH",
    "NOT_QUEUED",
    "DUPLICATE_HELLO",
    "BAD_LEADERBOARD",
    "UNEXPECTED_MESSAGE",
    "OUTPUT_OVERFLOW",
};

void family(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

void sample(std::string& out, const std::string& name, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.17g", value);
    out += name + " " + number + "\n";
}

std::string seconds(double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return number;
}

} // namespace

void Metrics::observeRelay(Duration latency) {
    const double value = std::chrono::duration<double>(latency).count();
    ++mRelayCount;
    mRelaySum += value;
    for (size_t i = 0; i < BUCKETS.size(); ++i) {
        if (value <= BUCKETS[i]) {
            ++mBuckets[i];
            break;
        }
    }
}

std::string Metrics::render(const Gauges& gauges, const ServiceStats& stats) const {
    std::string out;
    family(out, "quillory_connections", "gauge", "Client connections open, by transport.");
    sample(out, "quillory_connections{transport=\"tcp\"}", static_cast<double>(gauges.tcpConnections));
    sample(out, "quillory_connections{transport=\"websocket\"}",
           static_cast<double>(gauges.webSocketConnections));
    family(out, "quillory_lobby_players", "gauge", "Players waiting for a match.");
    sample(out, "quillory_lobby_players", static_cast<double>(gauges.waiting));
    family(out, "quillory_tournaments_running", "gauge", "Tournaments this process runs now.");
    sample(out, "quillory_tournaments_running", static_cast<double>(gauges.tournaments));
    family(out, "quillory_draining", "gauge", "1 while the process drains and takes no new players.");
    sample(out, "quillory_draining", gauges.draining ? 1 : 0);
    family(out, "quillory_bots_started_total", "counter", "Recorded bots started as opponents.");
    sample(out, "quillory_bots_started_total", static_cast<double>(stats.botsStarted));
    family(out, "quillory_messages_relayed_total", "counter", "Peer data messages relayed between players.");
    sample(out, "quillory_messages_relayed_total", static_cast<double>(stats.messagesRelayed));
    family(out, "quillory_refusals_total", "counter",
           "Refused frames, connections and handshakes, by reason.");
    for (size_t code = 1; code < std::size(CODE_NAMES) && code < stats.refusals.size(); ++code) {
        sample(out, std::string("quillory_refusals_total{reason=\"") + CODE_NAMES[code] + "\"}",
               static_cast<double>(stats.refusals[code]));
    }
    for (const auto& [reason, count] : mHandshakeRefusals) {
        sample(out, "quillory_refusals_total{reason=\"" + reason + "\"}", static_cast<double>(count));
    }
    family(out, "quillory_relay_latency_seconds", "histogram",
           "From reading a player's peer data to writing it to the other player.");
    uint64_t cumulative = 0;
    for (size_t i = 0; i < BUCKETS.size(); ++i) {
        cumulative += mBuckets[i];
        sample(out, "quillory_relay_latency_seconds_bucket{le=\"" + seconds(BUCKETS[i]) + "\"}",
               static_cast<double>(cumulative));
    }
    sample(out, "quillory_relay_latency_seconds_bucket{le=\"+Inf\"}", static_cast<double>(mRelayCount));
    sample(out, "quillory_relay_latency_seconds_sum", mRelaySum);
    sample(out, "quillory_relay_latency_seconds_count", static_cast<double>(mRelayCount));
    return out;
}

} // namespace server
