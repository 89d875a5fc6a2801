#pragma once

#include "protocol/Frame.h"
#include "protocol/Sha256.h"
#include "service/ScoreBounds.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace server {

// What the lobby, the tournaments and each connection's checks run with.
struct ServiceConfig {
    std::string serverId = "s1";       // unique per process: the prefix of every id it hands out
    std::string bootTag;               // unique per start of that id, after it in every id (may be empty)
    std::string serverVersion = "1.0"; // sent in the welcome
    protocol::Sha256Digest bankHash{}; // hellos with another hash are refused
    std::string dbPath = ":memory:";   // recordings and leaderboards (SQLite)
    int64_t keepRecordings = 10000;    // the newest games kept on disk for the bots
    std::string tournamentName = "Quillory Versus";
    std::chrono::seconds tournamentLength{120};
    std::chrono::milliseconds botWait{8000};
    bool botsEnabled = true;
    ScoreBounds scoreBounds;   // by default any score; the server takes them from its word database
    double messageRate = 50;   // frames a second per connection, sustained
    double messageBurst = 100; // frames above the rate taken at once
    uint32_t maxFrame = protocol::DEFAULT_MAX_FRAME;
    // The leaderboards kept, each with the highest score it takes: the game's two by default.
    std::map<std::string, int64_t> leaderboards = {{"leaderboard_total_score", 100'000'000},
                                                   {"leaderboard_level", 100'000}};

    // What every id this process hands out starts with.
    std::string idPrefix() const { return bootTag.empty() ? serverId : serverId + "-" + bootTag; }
};

} // namespace server
