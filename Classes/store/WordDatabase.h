#pragma once

#include "store/DatabaseHelper.h"

#include <string>
#include <vector>

// Statements on the word database. The bank letters come from the database file itself, so they are
// bound as parameters rather than pasted into the text.
class WordDatabase {
public:
    // The number of banks both versus players draw a position from.
    static constexpr int VERSUS_BANK_COUNT = 6317;

    // The versus query for the bank at position offset, as SQL text.
    static std::string versusQuery(int offset);
    // Runs the solo selection (offset < 0) or the versus one with the row handler. The solo pick
    // takes a bank among the least used, of the difficulty nearest `difficulty` among them (1 to
    // 10; 0 takes any); a file without difficulties falls back to any least used bank.
    static int selectLetterBank(DatabaseHelper& db, int offset, const DatabaseHelper::RowHandler& onRow,
                                int difficulty = 0);
    // The solo pick by difficulty, as SQL text with the difficulty as parameter 1.
    static const std::string soloQueryByDifficulty;
    // The bank's bonus words (upper case, shortest first), appended to words; 0 or an SQLite code.
    static int selectBonusWords(DatabaseHelper& db, const std::string& letters,
                                std::vector<std::string>& words);
    // All words of the bank with those letters.
    static int selectBankByLetters(DatabaseHelper& db, const std::string& letters,
                                   const DatabaseHelper::RowHandler& onRow);
    // The bank's TimesUsed; returns the SQLite result, leaves timesUsed alone when no row is found.
    static int readTimesUsed(DatabaseHelper& db, const std::string& letters, int& timesUsed);
    // The usage update as text, letters in double quotes: the form the level-cleared screen logs.
    static std::string timesUsedStatement(const std::string& letters, int timesUsed);
    // Raises the bank's usage count to timesUsed + 1 (the letters bound); the caller logs the statement.
    static int markLetterComboAsUsed(DatabaseHelper& db, const std::string& letters, int timesUsed);

    // The rows of one bank as the loading callback gathers them: the first row's BankLetters decides
    // the bank, rows of another bank are ignored, words are upper-cased, RequiredWord "1" marks the
    // required word.
    struct BankRows {
        std::string letters;
        std::vector<std::string> words;
        std::string requiredWord;
        bool pending = true;
        bool complete = false;
        // Returns true when this row started the bank (the caller then lays out the tiles).
        bool acceptRow(int columns, char** values, char** names);
        void reset() { *this = BankRows(); }
        // The required word, or the first word when no row marked one.
        std::string requiredOrFirst() const;
    };
};
