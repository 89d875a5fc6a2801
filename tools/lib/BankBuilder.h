#pragma once

#include "Bank.h"
#include "LetterCounts.h"
#include "WordList.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Turns the dictionary into letter banks: seven-letter multisets (from seven-letter words and
// from six-letter words plus one letter), each with its complete word list. A multiset that can
// spell a blocked word is never a bank: the game would judge that real word invalid. Everything
// here is a pure function of the word list and the blocklist, so the banks and their order are
// reproducible.
class BankBuilder {
public:
    static constexpr std::size_t BANK_LETTERS = 7;
    static constexpr std::size_t MIN_WORDS = 6;
    static constexpr std::size_t MAX_WORDS = 25;
    static constexpr std::size_t MIN_DISTINCT_LETTERS = 5;
    // Of the shipped banks, at least this share (in percent) spells a seven-letter word.
    static constexpr std::size_t MIN_SEVEN_LETTER_PERCENT = 40;
    // Versus play addresses banks by position 0 to 6316.
    static constexpr std::size_t VERSUS_POSITIONS = 6317;
    static constexpr int DIFFICULTY_LEVELS = 10;

    explicit BankBuilder(const WordList& list, const std::set<std::string>& blocklist = {});

    // Every qualifying bank in shipping order: banks holding a seven-letter word first, then
    // the rest; within each group by quality (best first), ties by their letters. Difficulty is
    // not yet set: it ranks a bank among the ones shipped.
    std::vector<Bank> rankedBanks() const;
    // The first count banks of rankedBanks (all of them when fewer qualify), difficulty set.
    std::vector<Bank> build(std::size_t count) const;

    // Dictionary words of three to seven letters spellable from the multiset key, ordered by
    // length then alphabetically: the common ones in words, the others in bonusWords.
    void wordsOf(const std::string& key, std::vector<BankWord>& words,
                 std::vector<BankWord>& bonusWords) const;
    // Whether the multiset key can spell a blocked word of three to seven letters.
    bool spellsBlockedWord(const std::string& key) const;

    // The rules every shipped bank keeps, one line per broken rule; empty when it may ship.
    static std::vector<std::string> problemsOf(const Bank& bank);
    // The rules of the shipped set: every bank's, the share with a seven-letter word, the
    // positions versus play draws.
    static std::vector<std::string> problemsOfShipment(const std::vector<Bank>& banks);

    static int qualityScore(const Bank& bank);
    static int difficultyScoreOf(const Bank& bank);
    // Sets each bank's difficulty, 1 to 10, from the rank of its score among banks (ties by key).
    static void rankDifficulty(std::vector<Bank>& banks);
    // The fixed scrambled order of the bank's letters, upper case; never one of its seven-letter
    // words. Empty when no such order was found (the bank is then not shipped).
    static std::string scramble(const std::string& key, const std::vector<BankWord>& words);

private:
    std::vector<std::string> candidateKeys() const;
    static std::size_t requiredIndexOf(const std::vector<BankWord>& words);

    std::vector<DictionaryWord> mWords;
    std::unordered_map<std::string, std::vector<std::size_t>> mAnagrams; // sorted letters -> words
    std::vector<LetterCounts> mBlocked;
};
