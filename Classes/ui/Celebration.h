#pragma once

#include "engine/Types.h"

#include <cstdint>
#include <string>

namespace engine {
class Burst;
class Label;
class Node;
} // namespace engine

// The rewards' looks shared by the screens: a score counting up to what its label holds, and a
// burst of confetti. Both are feedback only: short, cut short when the player acts, and the
// labels' text is final from the start.
class Celebration {
public:
    static constexpr float COUNT_SECONDS = 0.6f;

    // Counts what label shows from `from` up to the whole number its text holds; a label with
    // other text (a "-", an empty score) is left as it is, as is one already at from.
    static void countUp(engine::Label* label, long long from, float seconds = COUNT_SECONDS);
    // Confetti thrown from `at` (parent space) in direction degrees (90: up) across spread, at
    // speed screen heights a second, its pieces sized to the visible screen; the same seed
    // throws the same pieces.
    struct Throw {
        engine::Vec2 at;
        float direction = 90;
        float spread = 40;
        float speed = 2.0f;
        uint32_t seed = 1;
        int pieces = 40;
    };
    static engine::Burst* throwConfetti(engine::Node* parent, const Throw& how, int z);
    // The whole number a text holds, or -1 when it holds something else.
    static long long wholeNumber(const std::string& text);
};
