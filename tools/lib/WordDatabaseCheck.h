#pragma once

#include "WordList.h"

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// One LetterBank row with its WordCombos rows, as stored (in rowid order).
struct StoredBank {
    std::string letters;
    long long timesUsed = 0;
    int difficulty = 0;                     // LetterBank.Difficulty
    std::vector<std::string> words;         // WordCombos, the bank words
    std::vector<std::string> requiredWords; // rows whose RequiredWord is "1"
    std::vector<int> difficulties;          // WordCombos.Difficulty of each row
    std::vector<std::string> bonusWords;    // BonusWords
};

struct WordDatabaseFigures {
    std::size_t bankCount = 0;
    std::size_t wordRows = 0;
    std::size_t orphanWordRows = 0; // WordCombos rows whose letters have no LetterBank row
    std::size_t minWords = 0;
    std::size_t maxWords = 0;
    std::vector<std::size_t> wordsPerBank; // index: words in a bank, value: banks
    std::size_t sevenLetterBanks = 0;      // a seven-letter bank or bonus word
    std::size_t minBonusWords = 0;
    std::size_t medianBonusWords = 0;
    std::size_t maxBonusWords = 0;
    std::size_t bonusRows = 0;
    std::size_t orphanBonusRows = 0;
    std::size_t medianWords = 0;
    std::size_t minDistinctLetters = 0;
    std::size_t banksWithoutLongWord = 0;     // no six- or seven-letter bank word, no seven-letter bonus word
    std::size_t banksWithMixedDifficulty = 0; // rows or LetterBank disagree on the bank's difficulty
    std::vector<std::size_t> banksPerDifficulty; // index: difficulty, value: banks
    std::size_t requiredRows = 0;
    std::size_t banksWithOneRequired = 0;
    std::size_t requiredOfFiveOrSix = 0;
    std::size_t lettersSpellingSeven = 0; // banks whose BankLetters spell one of their words
    std::size_t malformedLetters = 0;     // BankLetters not seven letters A-Z
    std::size_t nonZeroTimesUsed = 0;
    int minDifficulty = 0;
    int maxDifficulty = 0;
};

// Reads a built word database back and checks it against what the game relies on.
class WordDatabaseCheck {
public:
    bool load(const std::string& path, std::string& error);

    const std::vector<StoredBank>& banks() const { return mBanks; }
    WordDatabaseFigures figures() const;

    // Runs the game's positional query for offsets 0 .. count-1 and returns how many leading
    // offsets give the bank at that position in rowid order (count when all agree).
    std::size_t positionsInOrder(std::size_t count, std::string& error) const;

    // Letters of every bank whose word lists differ from a brute-force search of the dictionary:
    // the common words it spells as its words, every other one as its bonus words.
    std::vector<std::string> incompleteBanks(const WordList& dictionary) const;
    // Dictionary words a bank can spell that are neither its words nor its bonus words (the game
    // would refuse them), over all banks.
    std::size_t refusedWords(const WordList& dictionary) const;
    // Every stored word (any case) that is in the blocklist.
    std::vector<std::string> blockedWords(const std::set<std::string>& blocklist) const;
    // Letters of every bank from which a blocked word of three to seven letters can be spelled:
    // the player who spells it would be told it is not a word.
    std::vector<std::string> banksSpellingBlockedWords(const std::set<std::string>& blocklist) const;

private:
    std::string mPath;
    std::vector<StoredBank> mBanks;
    std::size_t mOrphanRows = 0;
    std::size_t mOrphanBonusRows = 0;
};
