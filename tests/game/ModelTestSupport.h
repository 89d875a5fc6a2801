/*
 * Gives model tests a private place on disk and the SQL tools to fill and inspect it. While a
 * ModelTestArea lives, the engine's shared file settings point to a fresh temporary folder and log
 * lines are collected in the object. The SQL helpers open a database by its path on each call and
 * close it again, so a test sees what is in the file and not what the game holds in memory. Two
 * writers build word databases from FixtureBank values, one in the current table layout and one in
 * an older one.
 */
#pragma once

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A private writable area and resource folder per test, and a log capture.
class ModelTestArea {
public:
    ModelTestArea() {
        // The process id separates test programs running at the same time, and the counter
        // separates areas within one program.
        static int counter = 0;
        mRoot = std::filesystem::temp_directory_path() /
                ("quillory-model-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so an earlier run may have left a folder of the same name.
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(writable());
        std::filesystem::create_directories(resources());
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Must be read before the setters below replace them, since the destructor puts them back.
        mOldSearchPaths = files.getSearchPaths();
        mOldResolutions = files.getSearchResolutionsOrder();
        files.setWritablePath(writable());
        files.setSearchPaths({resources()});
        files.setSearchResolutionsOrder({});
        // Drops the shared instance, so that values it holds from an earlier test do not reach
        // this one.
        engine::UserDefault::destroyInstance();
        engine::setLogToStderr(false);
        // The hook keeps the address of this object and writes into mLog, so it must be taken out
        // before the object goes.
        mOldHook = engine::setLogHook([this](const std::string& line) { mLog.push_back(line); });
    }
    ~ModelTestArea() {
        engine::setLogHook(mOldHook);
        engine::setLogToStderr(true);
        engine::UserDefault::destroyInstance();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths(mOldSearchPaths);
        files.setSearchResolutionsOrder(mOldResolutions);
        std::error_code ignored;
        // With an error code a failed removal does not throw, and an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(mRoot, ignored);
    }
    // A copy would delete the same folder a second time, and the hook would still write into the
    // first object.
    ModelTestArea(const ModelTestArea&) = delete;
    ModelTestArea& operator=(const ModelTestArea&) = delete;

    // The slash at the end lets callers append a file name directly.
    std::string writable() const { return (mRoot / "writable").string() + "/"; }
    std::string resources() const { return (mRoot / "resources").string() + "/"; }
    const std::vector<std::string>& log() const { return mLog; }
    void clearLog() { mLog.clear(); }
    // Counts lines, not hits: a line that holds the text twice adds one.
    int countLog(const std::string& text) const {
        int count = 0;
        for (const std::string& line : mLog) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    std::filesystem::path mRoot;
    std::vector<std::string> mOldSearchPaths;
    std::vector<std::string> mOldResolutions;
    engine::LogHook mOldHook;
    std::vector<std::string> mLog;
};

// Runs SQL on a file outside the game's helper (fixtures, checks).
inline void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // Creates the file when it does not exist yet, which is how the fixture writers below start a
    // new database.
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Returns all cells as text. A database NULL becomes the word NULL, so it cannot be told from a
// cell with that text. The file is opened read-only, so a wrong path gives no rows and leaves no
// new file behind.
inline std::vector<std::vector<std::string>> querySql(const std::string& path, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int columns, char** values, char**) {
            std::vector<std::string> row;
            for (int i = 0; i < columns; ++i) {
                row.emplace_back(values[i] != nullptr ? values[i] : "NULL");
            }
            // A C callback cannot capture, so the result vector arrives through the void pointer.
            // Returning 0 tells SQLite to go on with the next row.
            static_cast<std::vector<std::vector<std::string>>*>(out)->push_back(row);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    return rows;
}

// The first row of a query, or a failed test (never an index past the end) when there is none.
inline std::vector<std::string> firstRow(const std::string& path, const std::string& sql) {
    const std::vector<std::vector<std::string>> rows = querySql(path, sql);
    if (rows.empty() || rows[0].empty()) {
        ADD_FAILURE() << "no row from \"" << sql << "\" on " << path;
        // ADD_FAILURE does not stop the test, so callers still need a row whose first cell can be
        // read.
        return {"<no row>"};
    }
    return rows[0];
}

inline std::string firstCell(const std::string& path, const std::string& sql) {
    return firstRow(path, sql)[0];
}

// A small word database: banks given as letters with their words; the first word is required.
struct FixtureBank {
    // Without further arguments a bank has difficulty 1 and no bonus words.
    FixtureBank(std::string letters, std::vector<std::string> words, int difficulty = 1,
                std::vector<std::string> bonusWords = {})
        : letters(std::move(letters)), words(std::move(words)), difficulty(difficulty),
          bonusWords(std::move(bonusWords)) {}

    std::string letters;
    std::vector<std::string> words;
    int difficulty;
    std::vector<std::string> bonusWords;
};

// The tables as the shipped file has them; stamp is its user_version (0: an unstamped file).
inline void writeWordDatabase(const std::string& path, const std::vector<FixtureBank>& banks, int stamp = 0) {
    // Letters and words go into the SQL as they are, so they must not contain single quotes. Each
    // bank needs its own letters: a repeat breaks the UNIQUE rule, the script stops before COMMIT
    // and none of the rows are kept.
    std::string sql =
        "CREATE TABLE WordCombos (BankLetters TEXT, RequiredWord TEXT, Word TEXT, Difficulty TEXT);"
        "CREATE TABLE LetterBank (BankLetters TEXT UNIQUE, TimesUsed INTEGER, Difficulty INTEGER);"
        "CREATE TABLE BonusWords (BankLetters TEXT, Word TEXT);"
        "CREATE INDEX LetterBankByUse ON LetterBank (TimesUsed, Difficulty, BankLetters);"
        "PRAGMA user_version = " +
        std::to_string(stamp) + "; BEGIN;";
    for (const FixtureBank& bank : banks) {
        const std::string difficulty = std::to_string(bank.difficulty);
        sql += "INSERT INTO LetterBank VALUES ('" + bank.letters + "', 0, " + difficulty + ");";
        // Only the first word gets the flag '1': for PLANET and ANT, PLANET is stored as required
        // and ANT with '0'.
        for (size_t i = 0; i < bank.words.size(); ++i) {
            sql += "INSERT INTO WordCombos VALUES ('" + bank.letters + "', '" + (i == 0 ? "1" : "0") +
                   "', '" + bank.words[i] + "', '" + difficulty + "');";
        }
        for (const std::string& word : bank.bonusWords) {
            sql += "INSERT INTO BonusWords VALUES ('" + bank.letters + "', '" + word + "');";
        }
    }
    // One transaction: one write to the disk, not one per row.
    runSql(path, sql + "COMMIT;");
}

// The word database of an earlier version: no difficulty per bank, no bonus words, no stamp.
inline void writeOlderWordDatabase(const std::string& path, const std::vector<FixtureBank>& banks) {
    // The difficulty and bonus words of a fixture are left out here, and each word is stored with
    // difficulty '1'. The user_version stays at 0, SQLite's default, which marks the file as
    // unstamped.
    std::string sql =
        "CREATE TABLE WordCombos (BankLetters TEXT, RequiredWord TEXT, Word TEXT, Difficulty TEXT);"
        "CREATE TABLE LetterBank (BankLetters TEXT UNIQUE, TimesUsed INTEGER);";
    for (const FixtureBank& bank : banks) {
        sql += "INSERT INTO LetterBank VALUES ('" + bank.letters + "', 0);";
        for (size_t i = 0; i < bank.words.size(); ++i) {
            sql += "INSERT INTO WordCombos VALUES ('" + bank.letters + "', '" + (i == 0 ? "1" : "0") +
                   "', '" + bank.words[i] + "', '1');";
        }
    }
    runSql(path, sql + "COMMIT;");
}
