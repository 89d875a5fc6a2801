#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A word of a bank's list, lower case, with its SCOWL size (10 = most common).
struct BankWord {
    std::string text;
    int size = 0;
};

// One letter bank as it will be stored: seven letters and every dictionary word they spell, split
// into the bank's own words (the common ones the level is about) and its bonus words (the rest).
struct Bank {
    std::string key;                  // the letters sorted, lower case (the multiset)
    std::string letters;              // BankLetters: upper case, in the fixed scrambled order
    std::vector<BankWord> words;      // bank words, by length, then alphabetically
    std::vector<BankWord> bonusWords; // bonus words, in the same order
    std::size_t requiredIndex = 0;    // into words: the most common word of five or six letters
    bool hasSevenLetterWord = false;  // a seven-letter bank or bonus word
    int quality = 0;
    int difficultyScore = 0; // from the words alone; higher is harder
    int difficulty = 0;      // 1 to 10: the score's tenth among the shipped banks
};
