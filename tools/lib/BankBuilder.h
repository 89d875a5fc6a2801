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
    static constexpr std::size_t MIN_WORDS = 5;
    static constexpr std::size_t MAX_WORDS = 18; // the used-words board has eighteen slots

    explicit BankBuilder(const WordList& list, const std::set<std::string>& blocklist = {});

    // Every qualifying bank in shipping order: banks holding a seven-letter word first, then
    // the rest; within each group by quality (best first), ties by their letters.
    std::vector<Bank> rankedBanks() const;
    // The first count banks of rankedBanks (all of them when fewer qualify).
    std::vector<Bank> build(std::size_t count) const;

    // Dictionary words of three to seven letters spellable from the multiset key, ordered by
    // length then alphabetically.
    std::vector<BankWord> wordsOf(const std::string& key) const;
    // Whether the multiset key can spell a blocked word of three to seven letters.
    bool spellsBlockedWord(const std::string& key) const;

    static int qualityScore(const Bank& bank);
    static int difficultyOf(const Bank& bank);
    // The fixed scrambled order of the bank's letters, upper case; never one of its seven-letter
    // words. Empty when no such order was found (the bank is then not shipped).
    static std::string scramble(const std::string& key, const std::vector<BankWord>& words);

private:
    std::vector<std::string> candidateKeys() const;
    bool qualifies(const std::vector<BankWord>& words) const;
    static std::size_t requiredIndexOf(const std::vector<BankWord>& words);

    std::vector<DictionaryWord> mWords;
    std::unordered_map<std::string, std::vector<std::size_t>> mAnagrams; // sorted letters -> words
    std::vector<LetterCounts> mBlocked;
};
