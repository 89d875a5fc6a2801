#pragma once

#include "model/GameData.h"
#include "model/PlayRound.h"

#include <string>
#include <vector>

// The apples the words of the level in play have paid, kept in the settings store beside the
// inventory (the same flush writes both). The words themselves go to the resume store, a second
// file: should the program die between the two writes, resuming the level settles the inventory
// against what the saved words paid, so a word is never paid twice nor left unpaid.
class LevelApples {
public:
    static constexpr const char* SETTINGS_KEY = "LEVEL_APPLES";
    static constexpr int REQUIRED_WORD_APPLES = PlayRound::REQUIRED_WORD_APPLES;

    // Apples a word of that many letters pays, or -1 for none (the bonus stays as it is).
    static int forLength(int letters);
    // What one accepted word pays in the mode (versus play pays none; the required word pays
    // two more in solo free play).
    static int forWord(const std::string& word, bool isRequired, GameData::GameMode mode);
    static int forWords(const std::vector<std::string>& words, const std::string& requiredWord,
                        GameData::GameMode mode);

    // A level on bank starts with nothing paid.
    void start(const std::string& bank);
    // Apples just paid for a word of this level.
    void add(int apples);
    // Resuming the level on bank whose saved words paid paidBySavedWords: returns the apples the
    // inventory still owes (above 0) or was given too many (below 0); 0 when no record of this
    // level's payments exists. From then on the record matches the saved words.
    int settle(const std::string& bank, int paidBySavedWords);

    int paid() const { return mPaid; }

private:
    void write() const;

    std::string mBank;
    int mPaid = 0;
};
