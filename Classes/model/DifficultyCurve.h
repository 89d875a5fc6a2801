#pragma once

#include <cstdint>

class GameData;

// Which bank difficulty a level asks for. Banks are rated 1 (easiest) to 10 (hardest) when the word
// database is built; early levels ask for easy banks, later ones for harder, with some variety so
// that no two games climb alike. The graduation grades K to 12 climb the same curve.
class DifficultyCurve {
public:
    static constexpr int EASIEST = 1;
    static constexpr int HARDEST = 10;
    // The level at which the curve reaches HARDEST.
    static constexpr int TOP_LEVEL = 25;

    // The difficulty solo level `level` aims at (1 is the first level).
    static int targetForLevel(int level);
    // The same curve over the graduation grades, 0 (K) to 12.
    static int targetForGrade(int grade);
    // The target moved for variety by a random draw: mostly by at most one step, now and then by
    // two, kept within EASIEST..HARDEST.
    static int vary(int target, uint32_t draw);

    // The difficulty the next level of the record's game asks for, varied by draw.
    static int wantedFor(const GameData& record, uint32_t draw);
    // The same with a draw of the process's own self-seeded source.
    static int wantedFor(const GameData& record);
};
