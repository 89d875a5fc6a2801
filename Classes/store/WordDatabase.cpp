#include "store/WordDatabase.h"

#include "engine/Log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string upperCase(const char* text) {
    std::string result = text != nullptr ? text : "";
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// Through the log, never standard output: that belongs to the automation driver.
void echoColumn(const char* name, const char* value) {
    engine::log("%s = %s", name, value);
}

} // namespace

std::string WordDatabase::versusQuery(int offset) {
    char sql[257];
    const int length =
        std::snprintf(sql, sizeof sql,
                      "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, "
                      "WordCombos.Difficulty from WordCombos where WordCombos.BankLetters = (select "
                      "LetterBank.BankLetters from LetterBank LIMIT 1 OFFSET %d);",
                      offset);
    if (length < 0 || length >= static_cast<int>(sizeof sql)) {
        engine::log("versus query does not fit; not run");
        return "";
    }
    return sql;
}

int WordDatabase::selectLetterBank(DatabaseHelper& db, int offset, const DatabaseHelper::RowHandler& onRow) {
    const std::string sql = offset < 0 ? DatabaseHelper::sqlQuerySelectLetterBank : versusQuery(offset);
    if (sql.empty()) {
        return 1;
    }
    return db.executeDBStatement(DatabaseHelper::WORD_DB, sql, {}, onRow);
}

int WordDatabase::selectBankByLetters(DatabaseHelper& db, const std::string& letters,
                                      const DatabaseHelper::RowHandler& onRow) {
    return db.executeDBStatement(DatabaseHelper::WORD_DB, DatabaseHelper::sqlQueryResume + " ?", {letters},
                                 onRow);
}

int WordDatabase::readTimesUsed(DatabaseHelper& db, const std::string& letters, int& timesUsed) {
    return db.executeDBStatement(DatabaseHelper::WORD_DB, DatabaseHelper::sqlQueryTimesUsed + "?", {letters},
                                 [&](int columns, char** values, char**) {
                                     if (columns > 0) {
                                         timesUsed = std::atoi(values[0] != nullptr ? values[0] : "");
                                     }
                                     return 0;
                                 });
}

std::string WordDatabase::timesUsedStatement(const std::string& letters, int timesUsed) {
    return DatabaseHelper::sqlUpdatePart1 + std::to_string(timesUsed + 1) + DatabaseHelper::sqlUpdatePart2 +
           "\"" + letters + "\"";
}

int WordDatabase::markLetterComboAsUsed(DatabaseHelper& db, const std::string& letters, int timesUsed) {
    const std::string sql =
        DatabaseHelper::sqlUpdatePart1 + std::to_string(timesUsed + 1) + DatabaseHelper::sqlUpdatePart2 + "?";
    return db.executeDBStatement(DatabaseHelper::WORD_DB, sql, {letters});
}

bool WordDatabase::BankRows::acceptRow(int columns, char** values, char** names) {
    if (complete) {
        return false;
    }
    bool started = false;
    for (int i = 0; i < columns; ++i) {
        const char* name = names[i] != nullptr ? names[i] : "";
        const char* value = values[i] != nullptr ? values[i] : "";
        if (std::strcmp(name, "BankLetters") == 0) {
            if (pending) {
                letters = value;
                started = true;
            } else if (letters != value) {
                complete = true;
                break;
            }
        } else if (std::strcmp(name, "RequiredWord") == 0) {
            if (std::strcmp(value, "1") == 0 && i + 1 < columns) {
                requiredWord = upperCase(values[i + 1]);
            }
        } else if (std::strcmp(name, "Word") == 0) {
            words.push_back(upperCase(value));
        } else {
            continue;
        }
        echoColumn(name, value);
    }
    pending = false;
    return started;
}

std::string WordDatabase::BankRows::requiredOrFirst() const {
    if (!requiredWord.empty() || words.empty()) {
        return requiredWord;
    }
    return words.front();
}
