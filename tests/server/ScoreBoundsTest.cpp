/*
 * Checks that the score limits read from a word database grow when its bank has bonus words. A
 * helper writes two temporary SQLite files that differ only in the bonus table, and the limits are
 * taken from each. Both files are deleted before the assertions, so a failed one leaves nothing
 * behind.
 */
#include "service/ScoreBounds.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// One bank of two three-letter words; with its bonus table, a seven-letter bonus word as well.
std::string writeBank(bool withBonusWords) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("score-bounds-" + std::to_string(::getpid()) + (withBonusWords ? "-b" : "") + ".db"))
            .string();
    // A leftover file would make CREATE TABLE fail.
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string sql =
        "CREATE TABLE WordCombos (BankLetters TEXT, RequiredWord TEXT, Word TEXT, Difficulty INTEGER);"
        "INSERT INTO WordCombos VALUES ('AERTSLP', '1', 'ARE', 1), ('AERTSLP', '0', 'EAT', 1);";
    if (withBonusWords)
        sql += "CREATE TABLE BonusWords (BankLetters TEXT, Word TEXT);"
               "INSERT INTO BonusWords VALUES ('AERTSLP', 'PLASTER');";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

} // namespace

TEST(ScoreBoundsTest, BonusWordsRaiseWhatAGameCanScore) {
    const std::string plain = writeBank(false);
    const std::string withBonus = writeBank(true);
    const auto before = server::ScoreBounds::ofWordDatabase(plain);
    const auto after = server::ScoreBounds::ofWordDatabase(withBonus);
    std::filesystem::remove(plain);
    std::filesystem::remove(withBonus);
    ASSERT_TRUE(before);
    ASSERT_TRUE(after);
    // Each word with every tile under the 4x bus, plus the bank-cleared bonus.
    EXPECT_EQ(before->maxGame, 2u * 25 * 4 * 3 + 5000);
    // The two short words give 600, so the plain bank allows 5600; the bonus word adds 28000, for
    // 33600.
    EXPECT_EQ(after->maxGame, 2u * 25 * 4 * 3 + 1000 * 4 * 7 + 5000);
    // One second holds the best single word and the clearing bonus: 28000 + 5000 = 33000.
    EXPECT_EQ(after->maxPerSecond, 1000u * 4 * 7 + 5000);
}
