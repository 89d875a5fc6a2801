#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A word of a bank's list, lower case, with its SCOWL size (10 = most common).
struct BankWord {
    std::string text;
    int size = 0;
};

// One letter bank as it will be stored: seven letters and every dictionary word they spell.
struct Bank {
    std::string key;               // the letters sorted, lower case (the multiset)
    std::string letters;           // BankLetters: upper case, in the fixed scrambled order
    std::vector<BankWord> words;   // by length, then alphabetically
    std::size_t requiredIndex = 0; // into words: the most common word of five or six letters
    bool hasSevenLetterWord = false;
    int quality = 0;
    int difficulty = 0;
};
