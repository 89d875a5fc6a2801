#pragma once

#include <array>
#include <string>

// The power-ups paid for and still in effect in a level, as a saved game keeps them so that
// leaving and resuming (or a stop of the program) loses none: the board's order (a shuffle), the
// school-bus multipliers on its tiles, the hall pass waiting for a strike and the bell's ticks
// left. An eraser on its way counts as done: the strike it is carrying off is saved as gone.
struct PowerUpEffects {
    static constexpr int NUM_TILES = 7;
    static constexpr int MAX_MULTIPLIER = 4;
    static constexpr int MAX_BELL_TICKS = 10;

    // The board's letters in tile order; "" when nothing was saved.
    std::string letters;
    // The bus's multiplier on each tile, 1 where none is.
    std::array<int, NUM_TILES> multipliers{1, 1, 1, 1, 1, 1, 1};
    bool hallPass = false;
    int bellTicks = 0;
    bool eraserInFlight = false;

    // One digit per tile ("1131111").
    std::string multiplierText() const;
    // The digits of a saved row; a digit out of range (a damaged row) is no multiplier.
    static std::array<int, NUM_TILES> parseMultipliers(const std::string& text);
    static int clampBellTicks(int ticks);
    // The strikes a save records: the one an eraser is carrying off is gone already.
    int savedStrikes(int strikes) const { return eraserInFlight && strikes > 0 ? strikes - 1 : strikes; }
    // The saved order of the board fits a bank of these letters (the same letters, reordered).
    bool fitsBank(const std::string& bankLetters) const;
};
