#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace server {

// One player's game as a bot can replay it: what the player sent, and when.
struct Recording {
    enum class Kind : uint8_t { SCORE_UPDATE = 1, STRIKE_UPDATE = 2, SCORE_REPORT = 3 };
    struct Event {
        std::chrono::milliseconds at{0}; // since the tournament started
        Kind kind = Kind::SCORE_UPDATE;
        int64_t value = 0;
        bool operator==(const Event&) const = default;
    };

    std::string playerName;
    uint32_t finalScore = 0;
    bool forfeited = false;
    bool complete = false;     // played to the end of time, every event kept: fit for a bot
    std::vector<Event> events; // in time order
};

} // namespace server
