#pragma once

#include "protocol/Frame.h"
#include "protocol/Sha256.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace server {

// What the lobby, the tournaments and each connection's checks run with.
struct ServiceConfig {
    std::string serverId = "s1";       // unique per process: the prefix of every id it hands out
    std::string bootTag;               // unique per start of that id, after it in every id (may be empty)
    std::string serverVersion = "1.0"; // sent in the welcome
    protocol::Sha256Digest bankHash{}; // hellos with another hash are refused
    std::string dbPath = ":memory:";   // recordings and leaderboards (SQLite)
    std::string tournamentName = "Quillory Versus";
    std::chrono::seconds tournamentLength{120};
    std::chrono::milliseconds botWait{8000};
    bool botsEnabled = true;
    double messageRate = 50;   // frames a second per connection, sustained
    double messageBurst = 100; // frames above the rate taken at once
    uint32_t maxFrame = protocol::DEFAULT_MAX_FRAME;

    // What every id this process hands out starts with.
    std::string idPrefix() const { return bootTag.empty() ? serverId : serverId + "-" + bootTag; }
};

} // namespace server
