#pragma once

#include <cstdint>

namespace protocol {

// A word's points by its letters before the bus's multipliers: what the game scores and what the
// server holds a versus score to. Other lengths score nothing.
inline constexpr uint32_t wordPoints(int letters) {
    switch (letters) {
    case 3:
        return 25;
    case 4:
        return 75;
    case 5:
        return 200;
    case 6:
        return 500;
    case 7:
        return 1000;
    default:
        return 0;
    }
}

} // namespace protocol
