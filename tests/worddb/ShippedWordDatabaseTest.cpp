/*
 * Checks the shipped word database: its rules, order, schema, the game's own statements and its
 * exact bytes. The file, the dictionary and the blocklist are loaded once per suite into static
 * members, which the tests only read; a failed load is kept as text and fails each test in SetUp.
 * Tests that change data work on a copy in a temporary directory. The last suite damages such a
 * copy in one way per row and expects WordDatabaseCheck to notice, which shows that the earlier
 * checks can fail at all.
 */
#include "WordDbTestSupport.h"

#include "BankBuilder.h"
#include "WordDatabaseCheck.h"
#include "WordDatabaseWriter.h"
#include "WordList.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using worddb_test::TempDir;

constexpr std::size_t VERSUS_POSITIONS = 6317; // positions 0 to 6316

// Changes A to Z only and leaves other characters alone, so the result does not depend on the
// locale.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// Runs one or more statements on a single connection and tells whether all succeeded. firstText
// must be empty on entry: it takes the first non-empty value of the first column, and later rows
// leave it alone. The file is opened without the create flag, so a wrong path is not turned into a
// new database.
bool runSql(const fs::path& db, const std::string& sql, std::string* firstText = nullptr) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    auto callback = [](void* out, int, char** values, char**) {
        auto* text = static_cast<std::string*>(out);
        // The text is null when the caller wants no result, and values[0] is null for an SQL NULL;
        // both are passed over.
        if (text && text->empty() && values[0]) {
            *text = values[0];
        }
        return 0;
    };
    const int result = sqlite3_exec(raw, sql.c_str(), callback, firstText, nullptr);
    sqlite3_close_v2(raw);
    return result == SQLITE_OK;
}

class ShippedWordDatabaseTest : public testing::Test {
protected:
    // Runs once per suite, so the large files are not loaded again for each test. The tamper suite
    // inherits it and therefore loads its own set after the first one has been freed.
    static void SetUpTestSuite() {
        shipped = new fs::path(worddb_test::resourcesDir() / "Quillory4.mp3");
        check = new WordDatabaseCheck;
        dictionary = new WordList;
        blocklist = new std::set<std::string>;
        std::string error;
        // The chain stops at the first load that fails, so error keeps the message of that step.
        loaded = check->load(shipped->string(), error) &&
                 dictionary->load(worddb_test::wordListPath(), error) &&
                 WordList::loadBlocklist(worddb_test::blocklistPath(), *blocklist, error);
        loadError = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete shipped;
        delete check;
        delete dictionary;
        delete blocklist;
        delete loadError;
    }
    void SetUp() override {
        // An assertion in SetUp keeps the test body from running, so no test works with
        // half-loaded data.
        ASSERT_TRUE(loaded) << "set QUILLORY_RESOURCES (run through ctest): " << *loadError;
    }

    static inline fs::path* shipped = nullptr;
    static inline WordDatabaseCheck* check = nullptr;
    static inline WordList* dictionary = nullptr;
    static inline std::set<std::string>* blocklist = nullptr;
    static inline std::string* loadError = nullptr;
    static inline bool loaded = false;
};

TEST_F(ShippedWordDatabaseTest, ShipsOneFileUnderBothNames) {
    const auto bytes = worddb_test::readBytes(*shipped);
    // Two empty results would compare equal, so the size is checked first.
    EXPECT_GT(bytes.size(), 0u);
    EXPECT_EQ(worddb_test::readBytes(worddb_test::resourcesDir() / "Quillory4.s3db"), bytes);
}

TEST_F(ShippedWordDatabaseTest, EveryBankKeepsTheRules) {
    const auto f = check->figures();
    EXPECT_GE(f.bankCount, VERSUS_POSITIONS);
    EXPECT_GE(f.minWords, BankBuilder::MIN_WORDS);
    EXPECT_LE(f.maxWords, BankBuilder::MAX_WORDS);
    EXPECT_GE(f.minDistinctLetters, BankBuilder::MIN_DISTINCT_LETTERS);
    EXPECT_EQ(f.banksWithoutLongWord, 0u);
    // Multiplying both sides avoids a rounded percentage. At 40 percent and 6317 banks, 2527 gives
    // 252700 against 252680 and passes, while 2526 gives 252600 and does not.
    EXPECT_GE(f.sevenLetterBanks * 100, BankBuilder::MIN_SEVEN_LETTER_PERCENT * f.bankCount);
    EXPECT_GT(f.bonusRows, f.bankCount) << "bonus words in most banks";
    EXPECT_EQ(f.orphanWordRows, 0u);
    EXPECT_EQ(f.orphanBonusRows, 0u);
    EXPECT_EQ(f.nonZeroTimesUsed, 0u);
    EXPECT_EQ(f.minDifficulty, 1);
    // Together with the minimum of 1 this shows that the scale is used from end to end, not merely
    // kept within its limits.
    EXPECT_EQ(f.maxDifficulty, BankBuilder::DIFFICULTY_LEVELS);
    EXPECT_EQ(f.banksWithMixedDifficulty, 0u);
}

TEST_F(ShippedWordDatabaseTest, BanksWithASevenLetterWordComeFirst) {
    const auto& banks = check->banks();
    // A seven-letter word counts whether it is a bank word or a bonus word, the same as for the
    // builder's mark.
    auto hasSeven = [](const StoredBank& b) {
        auto seven = [](const std::string& w) { return w.size() == 7; };
        return std::any_of(b.words.begin(), b.words.end(), seven) ||
               std::any_of(b.bonusWords.begin(), b.bonusWords.end(), seven);
    };
    const auto firstWithout = std::find_if_not(banks.begin(), banks.end(), hasSeven);
    // The position of the first bank without such a word is also the number of banks before it, so
    // over 2000 must lead the table.
    EXPECT_GT(firstWithout - banks.begin(), 2000);
    EXPECT_TRUE(std::none_of(firstWithout, banks.end(), hasSeven));
}

TEST_F(ShippedWordDatabaseTest, EveryWordListIsTheCompleteBruteForceList) {
    EXPECT_EQ(check->incompleteBanks(*dictionary), std::vector<std::string>{});
    EXPECT_EQ(check->refusedWords(*dictionary), 0u);
}

TEST_F(ShippedWordDatabaseTest, OneRequiredWordPerBankTheMostCommonOfFiveOrSixLetters) {
    std::map<std::string, int> sizes;
    for (const auto& w : dictionary->words()) {
        sizes[w.text] = w.size;
    }
    for (const auto& bank : check->banks()) {
        ASSERT_EQ(bank.requiredWords.size(), 1u) << bank.letters;
        const auto required = lowerCase(bank.requiredWords.front());
        ASSERT_TRUE(required.size() == 5 || required.size() == 6) << required;
        // Starts above the sizes in use, so the first five- or six-letter word replaces it.
        int commonest = 100;
        for (const auto& w : bank.words) {
            if (w.size() == 5 || w.size() == 6) {
                // at() throws for a word the dictionary lacks, so an unknown bank word fails the
                // test too.
                commonest = std::min(commonest, sizes.at(lowerCase(w)));
            }
        }
        // Sizes are compared, not words, so any of several equally common words may be the
        // required one.
        EXPECT_EQ(sizes.at(required), commonest) << bank.letters;
    }
}

TEST_F(ShippedWordDatabaseTest, NoBlockedWordAnywhere) {
    // With an empty blocklist all the checks below would pass without testing anything.
    EXPECT_FALSE(blocklist->empty());
    EXPECT_EQ(check->blockedWords(*blocklist), std::vector<std::string>{});
    // Nor a bank that could spell one: its complete list would call that real word invalid.
    EXPECT_EQ(check->banksSpellingBlockedWords(*blocklist), std::vector<std::string>{});
    for (const auto& w : dictionary->words()) {
        EXPECT_EQ(blocklist->count(w.text), 0u) << w.text;
    }
}

TEST_F(ShippedWordDatabaseTest, BankLettersAreUniqueUpperCaseAndSpellNoWordOfTheBank) {
    const auto f = check->figures();
    EXPECT_EQ(f.malformedLetters, 0u);
    EXPECT_EQ(f.lettersSpellingSeven, 0u);
    std::set<std::string> distinct;
    for (const auto& bank : check->banks()) {
        distinct.insert(bank.letters);
    }
    // Two banks with the same letters would leave the set smaller than the table. The game's
    // statements find a bank by its letters, so these must name one bank only.
    EXPECT_EQ(distinct.size(), check->banks().size());
}

TEST_F(ShippedWordDatabaseTest, VersusPositionsZeroTo6316FollowTheTableOrder) {
    std::string error;
    // The return value is the number of positions that match, so a smaller result also tells how
    // far the order held.
    EXPECT_EQ(check->positionsInOrder(VERSUS_POSITIONS, error), VERSUS_POSITIONS) << error;
}

// The statements the play screen and the level-cleared screen run, on a copy of the file.
TEST_F(ShippedWordDatabaseTest, GameStatementsFindOneBankAndCountItsUse) {
    TempDir dir("worddb-statements");
    const auto copy = dir.file("Quillory4.mp3");
    fs::copy_file(*shipped, copy);
    // The choice is random, so it is stored in a table: the query below then examines one pick
    // instead of drawing a new bank each time.
    ASSERT_TRUE(
        runSql(copy, "CREATE TABLE Picked AS select WordCombos.BankLetters, WordCombos.RequiredWord, "
                     "WordCombos.Word, WordCombos.Difficulty from WordCombos where WordCombos.BankLetters = "
                     "(select LetterBank.BankLetters from LetterBank where LetterBank.TimesUsed < (SELECT "
                     "MIN(LetterBank.TimesUsed) + 1 from LetterBank) order by RANDOM() LIMIT 1);"));
    std::string summary;
    // Three facts in one text: one bank was picked, one of its words is required, and the number
    // of rows lies within 6 to 25. The last is a comparison, which SQLite gives as 1 or 0.
    ASSERT_TRUE(runSql(copy,
                       "SELECT count(DISTINCT BankLetters) || ' ' || sum(RequiredWord = '1') || ' ' || "
                       "(count(*) BETWEEN 6 AND 25) FROM Picked",
                       &summary));
    EXPECT_EQ(summary, "1 1 1");

    const std::string letters = check->banks().at(42).letters;
    std::string timesUsed;
    ASSERT_TRUE(
        runSql(copy, "select TimesUsed from LetterBank where BankLetters=\"" + letters + "\"", &timesUsed));
    EXPECT_EQ(timesUsed, "0");
    ASSERT_TRUE(runSql(copy, "update LetterBank set TimesUsed =1 where BankLetters =\"" + letters + "\""));
    std::string raised;
    // All matching row numbers are joined, so a second changed row would appear in the text. Index
    // 42 counts from 0 and rowid from 1, hence 43.
    ASSERT_TRUE(runSql(copy, "SELECT group_concat(rowid) FROM LetterBank WHERE TimesUsed = 1", &raised));
    EXPECT_EQ(raised, "43");
}

TEST_F(ShippedWordDatabaseTest, SchemaAsTheGameReadsIt) {
    std::string schema;
    // SQLite stores each statement without its closing semicolon. The separator puts one back
    // between them, which is why the expected part that ends in a bracket and semicolon can be
    // found.
    ASSERT_TRUE(runSql(*shipped,
                       "SELECT group_concat(sql, ';') FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                       &schema));
    for (const char* part :
         {"CREATE TABLE LetterBank", "BankLetters TEXT NOT NULL", "TimesUsed INTEGER",
          "Difficulty INTEGER NOT NULL\n);", "CREATE TABLE WordCombos", "RequiredWord TEXT", "Word TEXT",
          "CREATE TABLE BonusWords", "CREATE UNIQUE INDEX LetterBankByLetters ON LetterBank (BankLetters)",
          "CREATE INDEX WordCombosByLetters ON WordCombos (BankLetters)",
          "CREATE INDEX BonusWordsByLetters ON BonusWords (BankLetters)",
          "CREATE INDEX LetterBankByUse ON LetterBank (TimesUsed, Difficulty, BankLetters)"}) {
        EXPECT_NE(schema.find(part), std::string::npos) << part << " in " << schema;
    }
    std::string pageSize;
    ASSERT_TRUE(runSql(*shipped, "PRAGMA page_size", &pageSize));
    EXPECT_EQ(pageSize, std::to_string(WordDatabaseWriter::PAGE_SIZE));
}

TEST_F(ShippedWordDatabaseTest, TwoBuildsGiveTheSameBytesAsTheShippedFile) {
    TempDir dir("worddb-build");
    // Asks for as many banks as the shipped file holds, because a different number would give
    // different bytes.
    const auto banks = BankBuilder(*dictionary, *blocklist).build(check->banks().size());
    std::string error;
    ASSERT_TRUE(WordDatabaseWriter().write(banks, dir.file("a.db").string(), error)) << error;
    ASSERT_TRUE(WordDatabaseWriter().write(banks, dir.file("b.db").string(), error)) << error;
    const auto first = worddb_test::readBytes(dir.file("a.db"));
    EXPECT_EQ(worddb_test::readBytes(dir.file("b.db")), first);
    EXPECT_EQ(worddb_test::readBytes(*shipped), first);
    // The writer must leave no temporary file beside the finished one.
    EXPECT_FALSE(fs::exists(dir.file("a.db.tmp")));
    // The stamp the game compares its copy with.
    std::string stamp;
    ASSERT_TRUE(runSql(*shipped, "PRAGMA user_version", &stamp));
    // The stamp is worked out from the banks and read back from the file header, so both must come
    // from the same content.
    EXPECT_EQ(stamp, std::to_string(WordDatabaseWriter::contentStamp(banks)));
    // 0 is what SQLite reports when no version was ever set, so it could not be told from a
    // missing stamp.
    EXPECT_NE(stamp, "0");
}

// One kind of damage: sql is run on a copy of the shipped file, and caught asks the checker for
// the figure or list that should give it away.
struct Tampering {
    const char* name;
    const char* sql;
    // The three arguments are the same for every row, and a row leaves unnamed those it does not
    // need. Being a plain function pointer, it takes lambdas without captures only.
    bool (*caught)(const WordDatabaseCheck&, const WordList&, const std::set<std::string>&);
};

class WordDatabaseCheckTamperTest : public ShippedWordDatabaseTest,
                                    public testing::WithParamInterface<Tampering> {};

// The checks above are only as good as the checker: every kind of damage must show.
TEST_P(WordDatabaseCheckTamperTest, CheckerReportsTheDamage) {
    TempDir dir("worddb-tamper");
    const auto copy = dir.file("copy.db");
    fs::copy_file(*shipped, copy);
    ASSERT_TRUE(runSql(copy, GetParam().sql)) << GetParam().sql;
    WordDatabaseCheck tampered;
    std::string error;
    // Loading must still succeed on the damaged copy, since the damage is meant to show in the
    // checker's answers and not as a read error.
    ASSERT_TRUE(tampered.load(copy.string(), error)) << error;
    EXPECT_TRUE(GetParam().caught(tampered, *dictionary, *blocklist));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, WordDatabaseCheckTamperTest,
    testing::Values(
        Tampering{"MissingWord", "DELETE FROM WordCombos WHERE rowid = 3",
                  [](const WordDatabaseCheck& c, const WordList& d, const std::set<std::string>&) {
                      // Deleting one row leaves one bank short of a word, and that word is then
                      // counted as refused.
                      return c.incompleteBanks(d).size() == 1 && c.refusedWords(d) == 1;
                  }},
        Tampering{"MissingBonusWord", "DELETE FROM BonusWords WHERE rowid = 3",
                  [](const WordDatabaseCheck& c, const WordList& d, const std::set<std::string>&) {
                      return c.incompleteBanks(d).size() == 1 && c.refusedWords(d) == 1;
                  }},
        Tampering{
            "BonusWordAsBankWord",
            "INSERT INTO WordCombos SELECT BankLetters, '0', Word, (SELECT Difficulty FROM LetterBank l "
            "WHERE l.BankLetters = b.BankLetters) FROM BonusWords b WHERE rowid = 3;"
            "DELETE FROM BonusWords WHERE rowid = 3",
            [](const WordDatabaseCheck& c, const WordList& d, const std::set<std::string>&) {
                // The word only changes tables, so it is still accepted and nothing is refused,
                // but both lists of its bank are now wrong. The row is copied before it is
                // deleted, and with its bank's difficulty, so that no other rule breaks.
                return c.incompleteBanks(d).size() == 1 && c.refusedWords(d) == 0;
            }},
        Tampering{"DifficultyDisagrees",
                  "UPDATE LetterBank SET Difficulty = Difficulty % 10 + 1 WHERE rowid = 9",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>&) {
                      // Remainder plus 1 moves each level to a neighbour and stays within 1 to 10:
                      // 3 becomes 4 and 10 becomes 1. Only LetterBank is changed, so it disagrees
                      // with the word rows.
                      return c.figures().banksWithMixedDifficulty == 1;
                  }},
        Tampering{"BlockedWord", "UPDATE WordCombos SET Word = 'ASSES' WHERE rowid = 3",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>& b) {
                      return c.blockedWords(b) == std::vector<std::string>{"ASSES"};
                  }},
        Tampering{"BlockedBonusWord", "UPDATE BonusWords SET Word = 'TWAT' WHERE rowid = 3",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>& b) {
                      return c.blockedWords(b) == std::vector<std::string>{"TWAT"};
                  }},
        Tampering{"BankSpellsABlockedWord", "UPDATE LetterBank SET BankLetters = 'TSAXSIQ' WHERE rowid = 5",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>& b) {
                      // Here no stored word is blocked; the damage lies in the letters alone,
                      // which a check of the word lists would not see.
                      return c.banksSpellingBlockedWords(b) == std::vector<std::string>{"TSAXSIQ"};
                  }},
        Tampering{"TwoRequired",
                  "UPDATE WordCombos SET RequiredWord = '1' WHERE BankLetters = "
                  "(SELECT BankLetters FROM LetterBank WHERE rowid = 1)",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>&) {
                      const auto f = c.figures();
                      // All words of the first bank are marked as required, so exactly one bank
                      // drops out of the count.
                      return f.banksWithOneRequired == f.bankCount - 1;
                  }},
        Tampering{
            "LettersSpellTheSevenLetterWord",
            "CREATE TEMP TABLE t AS SELECT BankLetters AS old, (SELECT Word FROM (SELECT BankLetters, Word "
            "FROM WordCombos UNION ALL SELECT BankLetters, Word FROM BonusWords) w WHERE w.BankLetters = "
            "l.BankLetters AND length(w.Word) = 7) AS new FROM LetterBank l WHERE rowid = 1;"
            "UPDATE WordCombos SET BankLetters = (SELECT new FROM t) WHERE BankLetters = (SELECT old FROM t);"
            "UPDATE BonusWords SET BankLetters = (SELECT new FROM t) WHERE BankLetters = (SELECT old FROM t);"
            "UPDATE LetterBank SET BankLetters = (SELECT new FROM t) WHERE rowid = 1;",
            [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>&) {
                // The first bank is used because banks with a seven-letter word lead the table.
                // Old and new letters are kept in a temporary table and replaced in all three
                // tables, so the rows still belong together and only the unscrambled letters are
                // wrong.
                return c.figures().lettersSpellingSeven == 1;
            }},
        Tampering{"TooFewPositions", "DELETE FROM LetterBank WHERE rowid > 6000",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>&) {
                      std::string error;
                      // Rows 1 to 6000 are untouched and in order, so the count stops at 6000
                      // instead of 6317.
                      return c.positionsInOrder(VERSUS_POSITIONS, error) == 6000;
                  }},
        // Without the planner hint the positional query walks the index in alphabetical order.
        Tampering{"PositionsByIndexOrder", "DELETE FROM sqlite_stat1",
                  [](const WordDatabaseCheck& c, const WordList&, const std::set<std::string>&) {
                      std::string error;
                      // The rows themselves are unchanged. A few positions may match by chance, so
                      // the limit is a small number and not 0.
                      return c.positionsInOrder(VERSUS_POSITIONS, error) < 10;
                  }}),
    [](const testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

} // namespace
