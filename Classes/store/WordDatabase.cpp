/*
 * Picks a letter bank from the word database, reads its words and keeps count of its use. A
 * selection hands its rows to the caller's handler, and BankRows can gather such rows into one
 * bank; the letters found there are the key the bonus-word, resume and usage statements take.
 * Raising a count needs the current one first, since the update writes the number passed in plus
 * one. The int results are the database helper's codes, 0 for success.
 */
#include "store/WordDatabase.h"

#include "engine/Log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Null gives an empty string. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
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

// The least used banks first; among them the difficulty nearest the wanted one (the easier on a
// tie), then a random bank of that difficulty. Every step is a seek in LetterBankByUse
// (TimesUsed, Difficulty, BankLetters), so nothing is sorted but the two candidate difficulties.
const std::string WordDatabase::soloQueryByDifficulty =
    "with least(m) as (select min(TimesUsed) from LetterBank), "
    "near(d) as (select d from ("
    "select * from (select Difficulty as d from LetterBank where TimesUsed = (select m from least) and "
    "Difficulty >= ?1 order by Difficulty limit 1) union all "
    "select * from (select Difficulty as d from LetterBank where TimesUsed = (select m from least) and "
    "Difficulty < ?1 order by Difficulty desc limit 1)) order by abs(d - ?1), d limit 1) "
    "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
    "WordCombos where WordCombos.BankLetters = (select BankLetters from LetterBank where TimesUsed = "
    "(select m from least) and Difficulty = (select d from near) limit 1 offset (select abs(random()) % "
    "count(*) from LetterBank where TimesUsed = (select m from least) and Difficulty = (select d from "
    "near)));";

std::string WordDatabase::versusQuery(int offset) {
    char sql[257];
    const int length =
        std::snprintf(sql, sizeof sql,
                      "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, "
                      "WordCombos.Difficulty from WordCombos where WordCombos.BankLetters = (select "
                      "LetterBank.BankLetters from LetterBank LIMIT 1 OFFSET %d);",
                      offset);
    // snprintf returns the length the whole text needs, so 257 or more means the SQL was cut
    // short. The empty string returned then makes selectLetterBank give up with 1 instead of
    // running a broken statement.
    if (length < 0 || length >= static_cast<int>(sizeof sql)) {
        engine::log("versus query does not fit; not run");
        return "";
    }
    return sql;
}

int WordDatabase::selectLetterBank(DatabaseHelper& db, int offset, const DatabaseHelper::RowHandler& onRow,
                                   int difficulty) {
    // A negative offset asks for the solo pick; an offset of 0 or more goes to the versus query,
    // whatever the difficulty.
    if (offset < 0 && difficulty > 0) {
        // With difficulty 4 and least used banks of difficulties 2, 3 and 6, the candidates are 6
        // (lowest from 4 up) and 3 (highest below 4); 3 wins, being 1 away against 2. Without the
        // 3, both 2 and 6 are 2 away and the lower one, 2, is taken.
        const int result = db.executeDBStatement(DatabaseHelper::WORD_DB, soloQueryByDifficulty,
                                                 {static_cast<int64_t>(difficulty)}, onRow);
        if (result == 0) {
            return result;
        }
        // A copy that could not be brought up to date has no difficulties: any least used bank.
        engine::log("Word database: no bank by difficulty; taking any least used bank");
    }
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

int WordDatabase::selectBonusWords(DatabaseHelper& db, const std::string& letters,
                                   std::vector<std::string>& words) {
    return db.executeDBStatement(DatabaseHelper::WORD_DB, "select Word from BonusWords where BankLetters = ?",
                                 {letters}, [&](int columns, char** values, char**) {
                                     if (columns > 0) {
                                         words.push_back(upperCase(values[0]));
                                     }
                                     return 0;
                                 });
}

int WordDatabase::readTimesUsed(DatabaseHelper& db, const std::string& letters, int& timesUsed) {
    return db.executeDBStatement(DatabaseHelper::WORD_DB, DatabaseHelper::sqlQueryTimesUsed + "?", {letters},
                                 [&](int columns, char** values, char**) {
                                     if (columns > 0) {
                                         // A null column counts as 0, as atoi of an empty text is
                                         // 0. Without a row this handler does not run, so the
                                         // caller's value stays.
                                         timesUsed = std::atoi(values[0] != nullptr ? values[0] : "");
                                     }
                                     return 0;
                                 });
}

// Must keep the same wording as the update in markLetterComboAsUsed, which runs it with the
// letters bound; this text is what gets logged for it.
std::string WordDatabase::timesUsedStatement(const std::string& letters, int timesUsed) {
    return DatabaseHelper::sqlUpdatePart1 + std::to_string(timesUsed + 1) + DatabaseHelper::sqlUpdatePart2 +
           "\"" + letters + "\"";
}

// Writes an absolute count rather than adding to the stored one: a timesUsed of 2 stores 3, and a
// repeated call with 2 stores 3 again. A stale timesUsed would therefore overwrite a newer count.
int WordDatabase::markLetterComboAsUsed(DatabaseHelper& db, const std::string& letters, int timesUsed) {
    const std::string sql =
        DatabaseHelper::sqlUpdatePart1 + std::to_string(timesUsed + 1) + DatabaseHelper::sqlUpdatePart2 + "?";
    return db.executeDBStatement(DatabaseHelper::WORD_DB, sql, {letters});
}

// Reads the columns from left to right, so BankLetters must come before Word in the select: a row
// of another bank is dropped at its BankLetters column, before its word is added.
bool WordDatabase::BankRows::acceptRow(int columns, char** values, char** names) {
    // Once a row of another bank has been seen, every later row is refused until reset, even one
    // with the first bank's letters.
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
            // The required word is taken from the column right after RequiredWord, so the select
            // must keep Word next to it; the bound check covers a RequiredWord in last place. The
            // loop then adds that word to words as well. If several rows are marked, the last one
            // wins.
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
    // Cleared after the whole first row, so from the second row on BankLetters is compared instead
    // of stored.
    pending = false;
    return started;
}

// Empty only when no word was marked and none gathered. The fallback is the first word in row
// order.
std::string WordDatabase::BankRows::requiredOrFirst() const {
    if (!requiredWord.empty() || words.empty()) {
        return requiredWord;
    }
    return words.front();
}
