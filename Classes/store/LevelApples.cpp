/*
 * Works out what words pay by asking PlayRound, and keeps a running total for one letter bank in
 * the settings store. start() opens the total, add() raises it, and settle() compares it with the
 * saved words on resume; each of them writes bank and total as one string.
 */
#include "store/LevelApples.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <cstdlib>

namespace {
// Stored as "<bank letters>:<apples>".
constexpr char SEPARATOR = ':';
} // namespace

int LevelApples::forLength(int letters) {
    return PlayRound::applesForLength(letters);
}

int LevelApples::forWord(const std::string& word, bool isRequired, GameData::GameMode mode) {
    return PlayRound::applesFor(word, isRequired, mode);
}

int LevelApples::forWords(const std::vector<std::string>& words, const std::string& requiredWord,
                          GameData::GameMode mode) {
    int total = 0;
    for (const std::string& word : words)
        total += forWord(word, !requiredWord.empty() && word == requiredWord, mode);
    return total;
}

void LevelApples::start(const std::string& bank) {
    mBank = bank;
    mPaid = 0;
    write();
}

void LevelApples::add(int apples) {
    mPaid += apples;
    write();
}

int LevelApples::settle(const std::string& bank, int paidBySavedWords) {
    const std::string stored = engine::UserDefault::getInstance().getStringForKey(SETTINGS_KEY, "");
    // The last separator is the split, so only the text after it is taken as the number.
    const size_t split = stored.rfind(SEPARATOR);
    int owed = 0;
    if (split != std::string::npos && stored.substr(0, split) == bank) {
        const int recorded = std::atoi(stored.c_str() + split + 1);
        // With 12 apples paid by the saved words and 9 recorded, 3 are owed; with 9 and 12 the
        // result is -3.
        owed = paidBySavedWords - recorded;
        if (owed != 0)
            engine::log("The saved words of %s paid %d apples, the inventory holds %d of them: settling %+d",
                        bank.c_str(), paidBySavedWords, recorded, owed);
    }
    mBank = bank;
    mPaid = paidBySavedWords;
    write();
    return owed;
}

void LevelApples::write() const {
    engine::UserDefault::getInstance().setStringForKey(SETTINGS_KEY,
                                                       mBank + SEPARATOR + std::to_string(mPaid));
}
