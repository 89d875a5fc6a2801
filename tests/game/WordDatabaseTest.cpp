#include "store/WordDatabase.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>

namespace {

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
        DatabaseHelper launcher;
        launcher.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
        ASSERT_EQ(mDb.openDB(DatabaseHelper::WORD_DB), 0);
    }

    WordDatabase::BankRows load(int offset) {
        WordDatabase::BankRows rows;
        WordDatabase::selectLetterBank(mDb, offset, [&](int n, char** values, char** names) {
            rows.acceptRow(n, values, names);
            return 0;
        });
        return rows;
    }
    // Plays one level on a solo bank: select, read its count, mark it used.
    std::string playLevel() {
        const WordDatabase::BankRows rows = load(-1);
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
    const auto counts =
        querySql(mArea.writable() + "Quillory4.mp3", "select distinct TimesUsed from LetterBank");
    EXPECT_EQ(counts, (std::vector<std::vector<std::string>>{{"5"}}));
}

TEST_F(WordDatabaseTest, SoloSelectionLoadsOneWholeBankUpperCased) {
    const WordDatabase::BankRows rows = load(-1);
    const auto it = std::find_if(BANKS.begin(), BANKS.end(),
                                 [&](const FixtureBank& b) { return b.letters == rows.letters; });
    ASSERT_NE(it, BANKS.end());
    ASSERT_EQ(rows.words.size(), it->words.size());
    for (const std::string& word : rows.words) {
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
        EXPECT_EQ(rows.words, load(offset).words);
        seen.insert(rows.letters);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(load(4).letters.empty()); // past the end: no bank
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
    const std::vector<std::array<const char*, 4>> rows = {{"AAAAAAA", "0", "aaa", "1"},
                                                          {"AAAAAAA", "0", "Baa", "1"},
                                                          {"BBBBBBB", "1", "bbb", "1"},
                                                          {"AAAAAAA", "1", "ccc", "1"}};
    WordDatabase::BankRows bank;
    std::vector<bool> started;
    for (const auto& row : rows) {
        char* values[4];
        for (int i = 0; i < 4; ++i) {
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
    std::ofstream(area.resources() + "Quillory4.mp3") << std::string(5000, 'q');
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, 0);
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
