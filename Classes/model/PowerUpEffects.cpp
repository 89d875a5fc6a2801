/*
 * Converts tile multipliers to a digit row and back, bringing stray values into range both ways,
 * and tests whether a saved order uses a bank's letters.
 */
#include "model/PowerUpEffects.h"

#include <algorithm>

std::string PowerUpEffects::multiplierText() const {
    std::string text;
    for (int multiplier : multipliers)
        text += static_cast<char>('0' + std::clamp(multiplier, 1, MAX_MULTIPLIER));
    return text;
}

std::array<int, PowerUpEffects::NUM_TILES> PowerUpEffects::parseMultipliers(const std::string& text) {
    std::array<int, NUM_TILES> parsed{1, 1, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < parsed.size() && i < text.size(); ++i) {
        const int digit = text[i] - '0';
        // '3' gives 3, while '0', '7' or a letter gives 1; tiles past the end of a short text keep
        // their 1.
        parsed[i] = digit >= 2 && digit <= MAX_MULTIPLIER ? digit : 1;
    }
    return parsed;
}

int PowerUpEffects::clampBellTicks(int ticks) {
    return std::clamp(ticks, 0, MAX_BELL_TICKS);
}

bool PowerUpEffects::fitsBank(const std::string& bankLetters) const {
    if (letters.size() != bankLetters.size() || letters.empty())
        return false;
    std::string saved = letters;
    std::string bank = bankLetters;
    // Sorting keeps duplicates, so "AAB" does not match "ABB".
    std::sort(saved.begin(), saved.end());
    std::sort(bank.begin(), bank.end());
    return saved == bank;
}
