/*
 * Checks the shipped definitions database against the words of the shipped word database, and
 * checks that the build tool makes the same file again. The first test reads both files through
 * countOf, which runs one counting query per call; the second runs the tool into a temporary
 * directory and compares bytes.
 */
#include "WordDbTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// Gives the first column of the result as a number, or -1 when the file cannot be opened or the
// query fails, so an error cannot pass for a count of 0.
long long countOf(const fs::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            raw, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<long long*>(out) = values[0] ? std::atoll(values[0]) : 0;
                return 0;
            },
            &count, nullptr);
    }
    // SQLite can hand out a handle even when opening fails, so it is closed on both paths.
    sqlite3_close_v2(raw);
    return count;
}

fs::path builder() {
    const char* game = std::getenv("QUILLORY_BIN");
    // Goes up two levels from the game's binary: /b/game/app leads to /b/tools/make_definitions.
    // Without the variable the path is empty and the existence check in the test fails.
    return game ? fs::path(game).parent_path().parent_path() / "tools" / "make_definitions" : fs::path();
}

TEST(ShippedDefinitions, CoverNineTenthsOfTheBankWordsAndInflectedWordsFindTheirBase) {
    const fs::path definitions = worddb_test::resourcesDir() / "definitions.db";
    const fs::path words = worddb_test::resourcesDir() / "Quillory4.mp3";
    ASSERT_TRUE(fs::exists(definitions)) << definitions;
    const long long all = countOf(words, "SELECT count(DISTINCT lower(Word)) FROM WordCombos");
    const long long defined = countOf(definitions, "SELECT count(DISTINCT Word) FROM Senses");
    ASSERT_GT(all, 0);
    std::printf("definitions: %lld of %lld words (%.1f %%)\n", defined, all,
                100.0 * double(defined) / double(all));
    // Nine tenths in whole numbers, without rounding: 900 of 1000 words gives 9000 against 9000
    // and just passes.
    EXPECT_GE(defined * 10, all * 9);
    EXPECT_EQ(countOf(definitions, "SELECT count(*) FROM Senses WHERE Word = 'cats' AND BaseForm = 'cat' AND "
                                   "PartOfSpeech = 'noun' AND Gloss LIKE 'feline mammal%'"),
              1);
    EXPECT_EQ(countOf(definitions,
                      "SELECT count(*) FROM Senses WHERE Gloss LIKE '%;\"%' OR Gloss LIKE '%; \"%' "
                      "OR Gloss LIKE '%:\"%' OR Gloss LIKE '%: \"%' OR Gloss = ''"),
              0)
        << "glosses keep no examples";
}

TEST(ShippedDefinitions, TheBuildMakesTheSameBytesAgain) {
    const fs::path tool = builder();
    ASSERT_TRUE(fs::exists(tool)) << tool;
    worddb_test::TempDir dir("quillory-definitions");
    const fs::path again = dir.file("definitions.db");
    const std::string command = tool.string() + " " +
                                (worddb_test::resourcesDir() / "Quillory4.mp3").string() + " " +
                                again.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(worddb_test::readBytes(again),
              worddb_test::readBytes(worddb_test::resourcesDir() / "definitions.db"));
}

} // namespace
