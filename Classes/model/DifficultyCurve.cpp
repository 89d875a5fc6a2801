#include "model/DifficultyCurve.h"

#include "model/GameData.h"

#include <algorithm>
#include <array>
#include <random>

namespace {

// Offsets drawn with equal chance: a step down or up in half the levels, two steps now and then,
// slightly more often down (a breather) than up.
constexpr std::array<int, 8> VARIETY = {-2, -1, -1, 0, 0, 0, 1, 2};

int clampDifficulty(int difficulty) {
    return std::clamp(difficulty, DifficultyCurve::EASIEST, DifficultyCurve::HARDEST);
}

} // namespace

int DifficultyCurve::targetForLevel(int level) {
    const int climbed = std::clamp(level, 1, TOP_LEVEL) - 1;
    return EASIEST + (HARDEST - EASIEST) * climbed / (TOP_LEVEL - 1);
}

int DifficultyCurve::targetForGrade(int grade) {
    constexpr int LAST_GRADE = GameData::NUM_GRADE_LEVELS - 1;
    // Grade g stands where solo level 1 + g * 24 / 12 stands: K at the start, 12 at the top.
    const int level = 1 + std::clamp(grade, 0, LAST_GRADE) * (TOP_LEVEL - 1) / LAST_GRADE;
    return targetForLevel(level);
}

int DifficultyCurve::vary(int target, uint32_t draw) {
    return clampDifficulty(target + VARIETY[draw % VARIETY.size()]);
}

int DifficultyCurve::wantedFor(const GameData& record, uint32_t draw) {
    // In the graduation track the level is the grade; in solo play the record holds the level
    // before the one about to be played.
    const int target = record.getMode() == GameData::GRADUATION_MODE ? targetForGrade(record.getLevel())
                                                                     : targetForLevel(record.getLevel() + 1);
    return vary(target, draw);
}

int DifficultyCurve::wantedFor(const GameData& record) {
    // Its own source: the play screen's seeded source draws the school bus, and a draw here would
    // shift those.
    static std::minstd_rand source{std::random_device{}()};
    return wantedFor(record, static_cast<uint32_t>(source()));
}
