/*
 * Exercises the word banks from file to play: copying the database, picking a bank, counting its
 * use, matching difficulty to level, and judging a word. A test writes or copies a database into a
 * resources folder, createDBIfMissing brings it to the writable folder, and openDB then works on
 * that copy, so these steps have to run in this order. Query rows arrive one at a time through a
 * callback and are gathered by BankRows. The usage count ties the picks together, because marking
 * a bank as used changes which one the next solo pick may return.
 */
#include "store/WordDatabase.h"

#include "model/DifficultyCurve.h"
#include "model/GameData.h"
#include "model/PlayRound.h"
#include "store/WordDatabaseRefresh.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace {

// The first word of each bank is its required word, and words are written in lower case so that
// the tests can see them come back in capitals.
const std::vector<FixtureBank> BANKS = {
    {"ETSNOAR", {"stone", "tone", "notes", "ate"}},
    {"LPAEPSX", {"apple", "leap", "pale"}},
    {"GDBAECF", {"badge", "cage", "face", "fad"}},
    {"RTIWEAH", {"water", "heat", "wait", "ear"}},
};

class WordDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWordDatabase(mArea.resources() + "Quillory4.mp3", BANKS);
        // A separate helper makes the copy, as at a launch, and mDb then opens the finished file.
        DatabaseHelper launcher;
        launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        ASSERT_EQ(mDb.openDB(DatabaseHelper::WORD_DB), 0);
    }

    // An offset of -1 asks for a solo pick by usage, and 0 or more for the bank at that position
    // in the table.
    WordDatabase::BankRows load(int offset) {
        WordDatabase::BankRows rows;
        WordDatabase::selectLetterBank(mDb, offset, [&](int n, char** values, char** names) {
            rows.acceptRow(n, values, names);
            // acceptRow's own result tells whether the row started a bank, not whether to go on,
            // so the callback returns 0 itself to keep the rows coming.
            return 0;
        });
        return rows;
    }
    // Plays one level on a solo bank: select, read its count, mark it used.
    std::string playLevel() {
        const WordDatabase::BankRows rows = load(-1);
        // readTimesUsed leaves this alone when it finds no row, and marking stores the number it
        // is given plus one, so a bank in the table goes from 0 to 1, then from 1 to 2.
        int timesUsed = -1;
        WordDatabase::readTimesUsed(mDb, rows.letters, timesUsed);
        WordDatabase::markLetterComboAsUsed(mDb, rows.letters, timesUsed);
        return rows.letters;
    }

    ModelTestArea mArea;
    DatabaseHelper mDb;
};

} // namespace

TEST_F(WordDatabaseTest, SoloSelectionPrefersTheLeastUsedBanks) {
    for (int round = 0; round < 5; ++round) {
        std::set<std::string> played;
        for (size_t i = 0; i < BANKS.size(); ++i) {
            played.insert(playLevel());
        }
        // A bank raised in this round is not offered again until every bank has caught up.
        EXPECT_EQ(played.size(), BANKS.size()) << "round " << round;
    }
    // Five rounds over four banks raise each count to 5, so the distinct values shrink to a single
    // row.
    const auto counts =
        querySql(mArea.writable() + "Quillory4.mp3", "select distinct TimesUsed from LetterBank");
    EXPECT_EQ(counts, (std::vector<std::vector<std::string>>{{"5"}}));
}

TEST_F(WordDatabaseTest, SoloSelectionLoadsOneWholeBankUpperCased) {
    const WordDatabase::BankRows rows = load(-1);
    // The pick may be any of the four banks, so the expected words are looked up by the letters
    // that came back.
    const auto it = std::find_if(BANKS.begin(), BANKS.end(),
                                 [&](const FixtureBank& b) { return b.letters == rows.letters; });
    ASSERT_NE(it, BANKS.end());
    ASSERT_EQ(rows.words.size(), it->words.size());
    for (const std::string& word : rows.words) {
        // The lambda takes the word by value and raises the copy, so the two are equal only if the
        // loaded word was in capitals already. The cast to unsigned char is needed because toupper
        // is undefined for negative values other than EOF.
        EXPECT_EQ(word, [](std::string w) {
            for (char& c : w) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            return w;
        }(word));
    }
    std::string required = it->words[0];
    for (char& c : required) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(rows.requiredWord, required);
}

TEST_F(WordDatabaseTest, VersusOffsetsAddressBanksInTableOrder) {
    // Positions follow LetterBank's scan order (its unique index on BankLetters), the same on every copy.
    const auto scan = querySql(mArea.writable() + "Quillory4.mp3", "select BankLetters from LetterBank");
    std::set<std::string> seen;
    for (int offset = 0; offset < 4; ++offset) {
        const WordDatabase::BankRows rows = load(offset);
        EXPECT_EQ(rows.letters, scan[static_cast<size_t>(offset)][0]);
        // A second load at the same offset has to give the same words in the same order, since a
        // position alone identifies the bank.
        EXPECT_EQ(rows.words, load(offset).words);
        seen.insert(rows.letters);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(load(4).letters.empty()); // past the end: no bank
    // The limit and offset sit in the inner select, so they count banks. On the outer query they
    // would count word rows and cut the bank down to a single word.
    EXPECT_EQ(
        WordDatabase::versusQuery(17),
        "select WordCombos.BankLetters, WordCombos.RequiredWord, WordCombos.Word, WordCombos.Difficulty from "
        "WordCombos where WordCombos.BankLetters = (select LetterBank.BankLetters from LetterBank LIMIT 1 "
        "OFFSET 17);");
}

TEST_F(WordDatabaseTest, ResumeLoadsTheSavedBankAndCountsAreReadAndRaised) {
    WordDatabase::BankRows rows;
    WordDatabase::selectBankByLetters(mDb, "LPAEPSX", [&](int n, char** values, char** names) {
        rows.acceptRow(n, values, names);
        return 0;
    });
    EXPECT_EQ(rows.words, (std::vector<std::string>{"APPLE", "LEAP", "PALE"}));
    int timesUsed = -7;
    WordDatabase::readTimesUsed(mDb, "NOSUCHB", timesUsed);
    EXPECT_EQ(timesUsed, -7); // no row: unchanged
    // The new count comes from the number passed in, not from the row: 6 is given here and 7 is
    // read back below.
    WordDatabase::markLetterComboAsUsed(mDb, "LPAEPSX", 6);
    WordDatabase::readTimesUsed(mDb, "LPAEPSX", timesUsed);
    EXPECT_EQ(timesUsed, 7);
    EXPECT_EQ(WordDatabase::timesUsedStatement("LPAEPSX", 6),
              "update LetterBank set TimesUsed =7 where BankLetters =\"LPAEPSX\"");
    EXPECT_EQ(mArea.countLog("times used query"), 0); // the level-cleared screen logs it, once
}

TEST(BankRows, RowsOfASecondBankAreIgnoredAndAMissingRequiredWordFallsBack) {
    char bankColumn[] = "BankLetters", requiredColumn[] = "RequiredWord", wordColumn[] = "Word",
         difficultyColumn[] = "Difficulty";
    char* names[] = {bankColumn, requiredColumn, wordColumn, difficultyColumn};
    // The first two rows make up the bank. The third has other letters and closes it, so the
    // fourth is dropped even though its letters match again. Both rows flagged 1 as required word
    // fall outside the bank, which leaves requiredWord empty and makes requiredOrFirst return AAA.
    const std::vector<std::array<const char*, 4>> rows = {{"AAAAAAA", "0", "aaa", "1"},
                                                          {"AAAAAAA", "0", "Baa", "1"},
                                                          {"BBBBBBB", "1", "bbb", "1"},
                                                          {"AAAAAAA", "1", "ccc", "1"}};
    WordDatabase::BankRows bank;
    std::vector<bool> started;
    for (const auto& row : rows) {
        char* values[4];
        for (int i = 0; i < 4; ++i) {
            // The cast is there to fit the callback's char** signature. These are string literals,
            // so acceptRow must not write through the pointers.
            values[i] = const_cast<char*>(row[static_cast<size_t>(i)]);
        }
        started.push_back(bank.acceptRow(4, values, names));
    }
    EXPECT_EQ(started, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(bank.letters, "AAAAAAA");
    EXPECT_EQ(bank.words, (std::vector<std::string>{"AAA", "BAA"}));
    EXPECT_TRUE(bank.complete);
    EXPECT_EQ(bank.requiredWord, "");
    EXPECT_EQ(bank.requiredOrFirst(), "AAA");
}

TEST(WordDatabaseDamaged, CorruptedWordDatabaseOffersNoBank) {
    ModelTestArea area;
    // The temporary stream closes at the end of the statement, so all 5000 bytes are on disk
    // before the file is copied.
    std::ofstream(area.resources() + "Quillory4.mp3") << std::string(5000, 'q');
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    // The result is not checked, because SQLite may not read a file's header until the first
    // query. The query is what has to fail.
    helper.openDB(DatabaseHelper::WORD_DB);
    WordDatabase::BankRows rows;
    EXPECT_NE(WordDatabase::selectLetterBank(helper, -1,
                                             [&](int n, char** values, char** names) {
                                                 rows.acceptRow(n, values, names);
                                                 return 0;
                                             }),
              0);
    EXPECT_TRUE(rows.words.empty());
    EXPECT_GE(area.countLog("DB query FAILED"), 1);
}

namespace {

// Loads a solo bank of the wanted difficulty and returns its letters and stored difficulty.
std::pair<std::string, int> pickSolo(DatabaseHelper& db, int wanted) {
    WordDatabase::BankRows rows;
    int difficulty = 0;
    WordDatabase::selectLetterBank(
        db, -1,
        [&](int n, char** values, char** names) {
            rows.acceptRow(n, values, names);
            // A file without difficulties may give fewer columns, so the count is checked before
            // the fourth is read. Each row overwrites the value while the letters stay with the
            // first bank, so the pair belongs together only when the result holds one bank.
            if (n > 3 && values[3] != nullptr)
                difficulty = std::atoi(values[3]);
            return 0;
        },
        wanted);
    // With no rows this is an empty string and 0, which callers test for through the letters.
    return {rows.letters, difficulty};
}

// Three banks of each difficulty 1 to 10, named by difficulty and number ("D04B1..."), one bonus word each.
std::vector<FixtureBank> banksByDifficulty() {
    std::vector<FixtureBank> banks;
    for (int d = 1; d <= 10; ++d) {
        for (int n = 0; n < 3; ++n) {
            // The last character keeps the letters of the 30 banks distinct. It runs from 'G' for
            // difficulty 1 up to 'd' for difficulty 10, passing through the signs between 'Z' and
            // 'a'. The third bank of difficulty 9 gets 'G' + 8 * 3 + 2, which is 'a'; the SQL in
            // the test below finds it by that ending.
            const std::string letters = std::string("ABCDEF") + static_cast<char>('G' + (d - 1) * 3 + n);
            banks.push_back({letters, {"cab", "bad", "fade"}, d, {"dab"}});
        }
    }
    return banks;
}

} // namespace

TEST(SoloPickByDifficulty, TakesTheNearestDifficultyAmongTheLeastUsedBanks) {
    ModelTestArea area;
    writeWordDatabase(area.resources() + "Quillory4.mp3", banksByDifficulty(), 5);
    DatabaseHelper launcher;
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    DatabaseHelper db;
    ASSERT_EQ(db.openDB(DatabaseHelper::WORD_DB), 0);
    const std::string copy = area.writable() + "Quillory4.mp3";

    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        const auto [letters, difficulty] = pickSolo(db, 4);
        EXPECT_EQ(difficulty, 4);
        seen.insert(letters);
        // The banks start unused, so passing 0 stores 1 and takes this bank out of the least used
        // group. Without it the same bank could be picked three times.
        WordDatabase::markLetterComboAsUsed(db, letters, 0);
    }
    EXPECT_EQ(seen.size(), 3u) << "each bank of difficulty 4 once";
    // The fours are used: 3 and 5 are as near, and the easier one is taken.
    EXPECT_EQ(pickSolo(db, 4).second, 3);
    // These picks are not marked as used, so one does not affect the next.
    EXPECT_EQ(pickSolo(db, 10).second, 10);
    EXPECT_EQ(pickSolo(db, 1).second, 1);

    // Least used comes first: with one unused bank left, every level gets it.
    runSql(
        copy,
        "update LetterBank set TimesUsed = 1; update LetterBank set TimesUsed = 0 where Difficulty = 9 and "
        "BankLetters like '%a'");
    // This frees the first bank of difficulty 9 as well. The unused banks are then all of
    // difficulty 9, so whichever is picked, 9 is the answer even when 1 is wanted.
    runSql(copy, "update LetterBank set TimesUsed = 0 where rowid = (select min(rowid) from LetterBank where "
                 "Difficulty = 9)");
    EXPECT_EQ(pickSolo(db, 1).second, 9);
    // Without a wanted difficulty any least used bank will do.
    EXPECT_EQ(pickSolo(db, 0).second, 9);
}

TEST(SoloPickByDifficulty, AFileWithoutDifficultiesStillGivesABank) {
    ModelTestArea area;
    writeOlderWordDatabase(area.resources() + "Quillory4.mp3", BANKS);
    DatabaseHelper launcher;
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    DatabaseHelper db;
    ASSERT_EQ(db.openDB(DatabaseHelper::WORD_DB), 0);
    EXPECT_FALSE(pickSolo(db, 3).first.empty());
    // The pick by difficulty fails on this file, is logged once and gives way to a pick without
    // it.
    EXPECT_EQ(area.countLog("no bank by difficulty"), 1);
    std::vector<std::string> bonus;
    // The bonus query reports failure with a non-zero result and leaves the list empty, so a
    // caller can carry on without bonus words.
    EXPECT_NE(WordDatabase::selectBonusWords(db, BANKS[0].letters, bonus), 0);
    EXPECT_TRUE(bonus.empty());
}

TEST(SoloPickByDifficulty, BonusWordsOfABankComeUpperCased) {
    ModelTestArea area;
    writeWordDatabase(
        area.resources() + "Quillory4.mp3",
        {{"ETSNOAR", {"stone", "tone"}, 2, {"aeon", "tarns"}}, {"LPAEPSX", {"apple"}, 2, {"lapse"}}});
    DatabaseHelper launcher;
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    DatabaseHelper db;
    ASSERT_EQ(db.openDB(DatabaseHelper::WORD_DB), 0);
    std::vector<std::string> bonus;
    EXPECT_EQ(WordDatabase::selectBonusWords(db, "ETSNOAR", bonus), 0);
    // The second bank's LAPSE must not show up, so the query has to filter by letters.
    EXPECT_EQ(bonus, (std::vector<std::string>{"AEON", "TARNS"}));
}

// A first launch's copy of the word database the build made, open.
class ShippedWordDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        const char* resources = std::getenv("QUILLORY_RESOURCES");
        // A fatal failure in SetUp makes gtest skip the test body, and it also stops a null
        // pointer from reaching std::string below.
        ASSERT_NE(resources, nullptr) << "run through ctest";
        // The file is copied into this test's own resources folder, so the built one is left
        // untouched.
        std::filesystem::copy_file(std::string(resources) + "/Quillory4.mp3",
                                   mArea.resources() + "Quillory4.mp3");
        DatabaseHelper launcher;
        launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        ASSERT_EQ(db.openDB(DatabaseHelper::WORD_DB), 0);
    }
    ModelTestArea mArea;
    DatabaseHelper db;
};

// The curve over the shipped banks: many seeded games of 25 levels, each level's bank picked as
// the play screen picks it and counted as used.
TEST_F(ShippedWordDatabase, BanksGetHarderAsTheLevelRises) {

    std::vector<int> early;
    std::vector<int> late;
    std::vector<int> kindergarten;
    std::vector<int> twelfthGrade;
    // One database serves all 40 games, so usage carries over from game to game through 1000
    // picks.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The standard fixes the output of mt19937 for a given seed, so the draws are the same on
        // each run and platform.
        std::mt19937 draws(seed);
        GameData record;
        record.setMode(GameData::FREE_PLAY_MODE);
        for (int level = 1; level <= 25; ++level) {
            // The record counts levels from 0, so level 1 is stored as 0.
            record.setLevel(level - 1);
            const auto [letters, difficulty] = pickSolo(db, DifficultyCurve::wantedFor(record, draws()));
            ASSERT_FALSE(letters.empty());
            // Passing 0 stores 1 whatever the count was, so a bank played again stays at 1 and
            // does not fall behind others played once.
            WordDatabase::markLetterComboAsUsed(db, letters, 0);
            // Levels 6 to 19 are left out, so the two groups compare the ends of the curve: 200
            // picks against 240.
            if (level <= 5)
                early.push_back(difficulty);
            else if (level >= 20)
                late.push_back(difficulty);
        }
        // The graduation track climbs the same curve: kindergarten easy, grade 12 hard.
        record.setMode(GameData::GRADUATION_MODE);
        // In this mode the stored level is the grade itself, 0 for kindergarten and 12 for the
        // twelfth.
        record.setLevel(0);
        kindergarten.push_back(DifficultyCurve::wantedFor(record, draws()));
        record.setLevel(12);
        twelfthGrade.push_back(DifficultyCurve::wantedFor(record, draws()));
    }
    // The vector is taken by value because nth_element reorders it. For an even size this is the
    // upper of the two middle values, index 100 of 200, and an empty vector is not allowed.
    auto median = [](std::vector<int> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    EXPECT_LE(median(early), 2);
    EXPECT_GE(median(late), 8);
    EXPECT_LT(median(early), median(late));
    // Some variety: not every early level is of one difficulty.
    EXPECT_GT(std::set<int>(early.begin(), early.end()).size(), 1u);
    // Grade targets are 1 and 10, and the variation reaches two steps either way within 1 to 10.
    // Kindergarten can therefore give 1 to 3 and grade 12 can give 8 to 10, which is where both
    // limits come from.
    EXPECT_LE(*std::max_element(kindergarten.begin(), kindergarten.end()), 3);
    EXPECT_GE(*std::min_element(twelfthGrade.begin(), twelfthGrade.end()), 8);
}

TEST(DifficultyCurve, ClimbsFromTheEasiestToTheHardestAndGradesFollow) {
    EXPECT_EQ(DifficultyCurve::targetForLevel(1), 1);
    // Level 13 is halfway from 1 to 25. Halfway from 1 to 10 is 5.5, and the expected target is
    // the whole number below it.
    EXPECT_EQ(DifficultyCurve::targetForLevel(13), 5);
    EXPECT_EQ(DifficultyCurve::targetForLevel(25), 10);
    // Levels past 25 stay at the hardest target, and level 0 is held at the easiest.
    EXPECT_EQ(DifficultyCurve::targetForLevel(90), 10);
    EXPECT_EQ(DifficultyCurve::targetForLevel(0), 1);
    for (int level = 1; level < 40; ++level)
        EXPECT_LE(DifficultyCurve::targetForLevel(level), DifficultyCurve::targetForLevel(level + 1));
    EXPECT_EQ(DifficultyCurve::targetForGrade(0), 1);
    // Grade 6 is the middle of 0 to 12 as level 13 is the middle of 1 to 25, so both have to give
    // the same target.
    EXPECT_EQ(DifficultyCurve::targetForGrade(6), DifficultyCurve::targetForLevel(13));
    EXPECT_EQ(DifficultyCurve::targetForGrade(12), 10);
    std::set<int> varied;
    // Eight consecutive draws have to reach all five results, from two below the target to two
    // above. At the ends the result is held within 1 to 10.
    for (uint32_t draw = 0; draw < 8; ++draw) {
        varied.insert(DifficultyCurve::vary(5, draw));
        EXPECT_GE(DifficultyCurve::vary(1, draw), 1);
        EXPECT_LE(DifficultyCurve::vary(10, draw), 10);
    }
    EXPECT_EQ(varied, (std::set<int>{3, 4, 5, 6, 7}));
}

// A copy made from an earlier version's file: replaced by this version's, usage counts carried to
// the banks that still exist (matched by their letters in any order), once.
TEST(WordDatabaseRefresh, OlderCopyIsReplacedKeepingTheCountsOfBanksThatStillExist) {
    ModelTestArea area;
    const std::string copy = area.writable() + "Quillory4.mp3";
    // XSPAELP holds the same letters as LPAEPSX in another order, and QQQQQQQ has no counterpart
    // in the newer file.
    writeOlderWordDatabase(copy, {{"ETSNOAR", {"stone"}}, {"XSPAELP", {"apple"}}, {"QQQQQQQ", {"qqq"}}});
    runSql(copy, "update LetterBank set TimesUsed = 3 where BankLetters = 'ETSNOAR';"
                 "update LetterBank set TimesUsed = 2 where BankLetters = 'XSPAELP';"
                 "update LetterBank set TimesUsed = 9 where BankLetters = 'QQQQQQQ';");
    // The last argument is the file's stamp, read back through stampOf. The copy is replaced when
    // the shipped file has a higher one.
    writeWordDatabase(
        area.resources() + "Quillory4.mp3",
        {{"ETSNOAR", {"stone", "tone"}, 3, {"aeon"}}, {"LPAEPSX", {"apple"}, 4}, {"GDBAECF", {"badge"}, 5}},
        42);

    DatabaseHelper launcher;
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    EXPECT_EQ(WordDatabaseRefresh::stampOf(copy), 42);
    // ETSNOAR keeps its 3, LPAEPSX takes the 2 counted under XSPAELP, and GDBAECF is new and
    // starts at 0. The 9 goes away with its bank, while difficulties come from the shipped file.
    EXPECT_EQ(querySql(copy, "select BankLetters, TimesUsed, Difficulty from LetterBank order by rowid"),
              (std::vector<std::vector<std::string>>{
                  {"ETSNOAR", "3", "3"}, {"LPAEPSX", "2", "4"}, {"GDBAECF", "0", "5"}}));
    EXPECT_EQ(querySql(copy, "select Word from BonusWords"),
              (std::vector<std::vector<std::string>>{{"aeon"}}));
    EXPECT_EQ(area.countLog("usage counts of 2 of 3 banks kept"), 1);
    // The replacement is built beside the copy under this name, and nothing of it may remain
    // afterwards.
    EXPECT_FALSE(std::filesystem::exists(copy + ".new"));

    // The next launch finds it current.
    runSql(copy, "update LetterBank set TimesUsed = 7 where BankLetters = 'GDBAECF'");
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    // The log is the real evidence here, since a second replacement would have carried the 7 over
    // too.
    EXPECT_EQ(area.countLog("replaced"), 1);
    EXPECT_EQ(querySql(copy, "select TimesUsed from LetterBank where BankLetters = 'GDBAECF'"),
              (std::vector<std::vector<std::string>>{{"7"}}));

    // A later version's file replaces it again; an unstamped shipped file never does.
    std::filesystem::remove(area.resources() + "Quillory4.mp3");
    // Stamp 43 is above 42, so the copy is replaced once more. The single remaining bank brings
    // its 7 along.
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"GDBAECF", {"badge"}, 1}}, 43);
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    EXPECT_EQ(querySql(copy, "select BankLetters, TimesUsed from LetterBank"),
              (std::vector<std::vector<std::string>>{{"GDBAECF", "7"}}));
    std::filesystem::remove(area.resources() + "Quillory4.mp3");
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ETSNOAR", {"stone"}, 1}}, 0);
    launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
    // Taking the file with stamp 0 would have changed this from 43.
    EXPECT_EQ(WordDatabaseRefresh::stampOf(copy), 43);
}

TEST(WordDatabaseRefresh, ACopyThatCannotBeReplacedStaysAsItWas) {
    ModelTestArea area;
    const std::string copy = area.writable() + "Quillory4.mp3";
    writeOlderWordDatabase(copy, {{"ETSNOAR", {"stone"}}});
    runSql(copy, "update LetterBank set TimesUsed = 3");
    // The shipped file is unreadable as a database: nothing to carry the counts into.
    std::ofstream(area.resources() + "Quillory4.mp3") << "not a database";
    // Called directly rather than through a launch, so that its result can be checked. On failure
    // the old copy has to survive with its count of 3.
    EXPECT_FALSE(WordDatabaseRefresh::replaceKeepingCounts(copy, area.resources() + "Quillory4.mp3"));
    EXPECT_EQ(querySql(copy, "select TimesUsed from LetterBank"),
              (std::vector<std::vector<std::string>>{{"3"}}));
    EXPECT_FALSE(std::filesystem::exists(copy + ".new"));
}

// Real words the dictionary of earlier builds refused (and charged a strike for), each in a
// shipped bank that spells it: accepted now, as that bank's bonus word.
TEST_F(ShippedWordDatabase, RealWordsOnceRefusedAreAcceptedAsBonusWords) {
    for (const std::string word :
         {"EMU", "TINE", "VEGAN", "AGAVE", "PING", "ZING", "ICKY", "MEME", "LOGIN", "AWL", "BEAU", "RUBE"}) {
        std::string letters;
        // The word is bound to the placeholder instead of being written into the SQL. One bank is
        // enough, as a word may be a bonus in several.
        db.executeDBStatement(DatabaseHelper::WORD_DB,
                              "select BankLetters from BonusWords where Word = ? limit 1", {word},
                              [&](int, char** values, char**) {
                                  letters = values[0];
                                  return 0;
                              });
        // The letters stay empty when the query returns no row, which is how an absent word is
        // noticed.
        ASSERT_FALSE(letters.empty()) << word << " is in no bank";
        WordDatabase::BankRows rows;
        WordDatabase::selectBankByLetters(db, letters, [&](int n, char** values, char** names) {
            rows.acceptRow(n, values, names);
            return 0;
        });
        std::vector<std::string> bonus;
        ASSERT_EQ(WordDatabase::selectBonusWords(db, letters, bonus), 0);
        GameData record;
        // Each word gets a new round, so a word accepted earlier cannot affect how this one is
        // judged.
        PlayRound round(record);
        round.setBankWords(rows.words);
        round.setBonusWords(bonus);
        round.setRequiredWord(rows.requiredOrFirst());
        const PlayRound::Flags flags = round.judge(word);
        EXPECT_EQ(PlayRound::verdictFor(flags, static_cast<int>(word.size())), PlayRound::Verdict::ACCEPTED)
            << word << " in " << letters;
        EXPECT_TRUE(flags.bonus) << word;
        // Taken before the word is accepted, because a bonus word must leave the number of words
        // still to be found as it was.
        const int wordsLeft = round.wordsLeft();
        const PlayRound::Accepted accepted = round.acceptWord(word, 1, true, false);
        // A bonus word earns the base points for its length and nothing on top, and it brings no
        // apples.
        EXPECT_EQ(accepted.points, PlayRound::basePointsFor(static_cast<int>(word.size()))) << word;
        EXPECT_EQ(accepted.apples, 0) << word;
        EXPECT_EQ(round.wordsLeft(), wordsLeft) << word;
    }
}
