#pragma once

#include "service/Timers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// What a versus score can be. A game plays one bank: at most every word of the richest bank (its
// bonus words included), each with every tile under the largest school-bus multiplier, plus the
// bank-cleared bonus. Nor can a score rise faster than the best single word (plus that bonus) in
// each second since the start.
struct ScoreBounds {
    static constexpr uint32_t LARGEST_MULTIPLIER = 4; // per tile
    static constexpr uint32_t BANK_CLEARED_BONUS = 5000;

    uint32_t maxGame = UINT32_MAX;
    uint32_t maxPerSecond = UINT32_MAX;

    // Points of a word of that many letters with no multiplier (0 for other lengths).
    static uint32_t basePoints(int letters);
    // From the banks of a word database; nothing (error set) when it cannot be read.
    static std::optional<ScoreBounds> ofWordDatabase(const std::string& path, std::string* error = nullptr);
    bool plausible(uint32_t score, Duration sinceStart) const;
};

} // namespace server
