/*
 * Exercises saving and resuming a level against a real SQLite file: the game row, the found words,
 * the power-ups, the grade table and the history of finished games. Saves go through ResumeStore
 * on an open DatabaseHelper, while helpers that take the file's path look at rows or break them
 * from outside. Triggers, renamed tables and deleted rows force a failure in the middle of a save,
 * to show that it lands whole or not at all. The game's mode picks the tables, and versus games
 * are not kept.
 */
#include "store/ResumeStore.h"

#include "ModelTestSupport.h"
#include "sql/Transaction.h"
#include "store/GameHistory.h"
#include "store/SaveWatch.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class ResumeStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        DatabaseHelper launcher;
        // Creates the file and its tables the way a launch does; this has to come before mDb opens
        // the store. A failed assertion in SetUp keeps the test body from running.
        launcher.createDBIfMissing(DatabaseHelper::RESUME_DB, 0);
        ASSERT_EQ(mDb.openDB(DatabaseHelper::RESUME_DB), 0);
    }
    // For statements that go round ResumeStore, to see what is in the file or to damage it.
    std::string path() const { return mArea.writable() + "resume.s3db"; }
    ModelTestArea mArea;
    // Declared after mArea, so it is destroyed first, while the area is still there.
    DatabaseHelper mDb;
};

// The level, hints, timer, letter bank and in-progress flag differ from those of a fresh store, so
// a read that falls back to defaults cannot pass for this game. No mode is set, and its saves go
// to the Free tables.
GameData savedGame() {
    GameData record;
    record.setRoundScore("1250");
    record.setTotalScore("98000");
    record.setTimeRemaining(37);
    record.setHints(2);
    record.setLevel(9);
    record.setNumStrikes(1);
    record.setLetterBank("TSENOAR");
    record.setShuffledLetterBank("AROTSEN");
    record.setHintsUsed(1);
    record.setInProgress(1);
    record.setTimesUsed(4);
    return record;
}

// Builds W plus a repeated letter: number 0 is WAA, number 6 is WGGG. The letter changes with each
// number, so the 25 words used below are all different.
std::vector<std::string> wordsNumbered(int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        std::string word = "W";
        word.append(static_cast<size_t>(i % 5 + 2), static_cast<char>('A' + i % 26));
        words.push_back(word);
    }
    return words;
}

} // namespace

TEST_F(ResumeStoreTest, FreshStoreReadsAsNoSavedGame) {
    GameData record;
    ASSERT_TRUE(ResumeStore::readGame(mDb, record, "120"));
    EXPECT_EQ(record.getLevel(), 1);
    EXPECT_EQ(record.getHints(), 3);
    EXPECT_EQ(record.getTimeRemainingInt(), 120);
    EXPECT_EQ(record.getLetterBank(), "BLANK");
    EXPECT_EQ(record.isInProgress(), 0);
    // Starts with an entry to show that reading replaces the list and does not add to it.
    std::vector<std::string> words{"stale"};
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_TRUE(words.empty());
}

TEST_F(ResumeStoreTest, PlayScreenSaveRoundTripsTheRecordAndItsWords) {
    const GameData saved = savedGame();
    ResumeStore::persistGameData(mDb, saved, {"STONE", "TONE", "NOTE", "ONES", "SNORE"});
    // Five words fill word1 to word5; the remaining slots hold "-1", which marks an empty slot and
    // is not returned as a word.
    EXPECT_EQ(firstRow(path(), "select word5, word6, word24 from UsedWordsFree"),
              (std::vector<std::string>{"SNORE", "-1", "-1"}));
    // The columns have no declared type, so SQLite keeps each value in the form it was given. The
    // record hands scores over as text, and the save has to turn them into numbers.
    EXPECT_EQ(firstRow(path(), "select typeof(level_score), typeof(letter_bank) from ResumeFree"),
              (std::vector<std::string>{"integer", "text"}));

    GameData read;
    ASSERT_TRUE(ResumeStore::readGame(mDb, read, "120"));
    EXPECT_EQ(read.getRoundScore(), "1250");
    EXPECT_EQ(read.getTotalScoreInt(), 98000);
    EXPECT_EQ(read.getTimeRemainingStr(), "37");
    EXPECT_EQ(read.getHints(), 2);
    EXPECT_EQ(read.getLevel(), 9);
    EXPECT_EQ(read.getNumStrikes(), 1);
    EXPECT_EQ(read.getLetterBank(), "TSENOAR");
    EXPECT_EQ(read.getShuffledLetterBank(), "AROTSEN");
    EXPECT_EQ(read.getHintsUsed(), 1);
    EXPECT_EQ(read.isInProgress(), 1);
    EXPECT_EQ(read.getTimesUsed(), 4);
    std::vector<std::string> words;
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_EQ(words, (std::vector<std::string>{"STONE", "TONE", "NOTE", "ONES", "SNORE"}));
}

TEST_F(ResumeStoreTest, MoreThanTwentyFourWordsKeepTheFirstTwentyFour) {
    // One word more than the table's 24 columns. The extra word is dropped and the save still goes
    // through.
    const std::vector<std::string> all = wordsNumbered(25);
    ResumeStore::persistGameData(mDb, savedGame(), all);
    std::vector<std::string> words;
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_EQ(words, std::vector<std::string>(all.begin(), all.begin() + 24));
    GameData read;
    ResumeStore::readGame(mDb, read, "120");
    EXPECT_EQ(read.getLetterBank(), "TSENOAR"); // the row was saved too
}

TEST_F(ResumeStoreTest, QuotesInStoredValuesStayValues) {
    GameData record = savedGame();
    // Pasted into the SQL text, this value would close its own literal and drop the table. Reading
    // it back unchanged shows that it was handled as data.
    record.setLetterBank("AB'); DROP TABLE ResumeFree; --");
    ResumeStore::persistGameData(mDb, record, {"IT\"S", "O'K"});
    GameData read;
    ASSERT_TRUE(ResumeStore::readGame(mDb, read, "120"));
    EXPECT_EQ(read.getLetterBank(), "AB'); DROP TABLE ResumeFree; --");
    std::vector<std::string> words;
    ResumeStore::readUsedWords(mDb, words);
    EXPECT_EQ(words, (std::vector<std::string>{"IT\"S", "O'K"}));
}

TEST_F(ResumeStoreTest, FirstLaunchCreatesTheTablesAsTheGameNamesThem) {
    const std::string resume =
        "(level_score,total_score,timer,hints,hints_used,level,strikes,letter_bank,shuffled_letter_bank,"
        "in_progress,times_used)";
    std::string words = "(";
    // Gives (word1,word2, and so on up to word24), with the closing bracket in place of the last
    // comma.
    for (int i = 1; i <= 24; ++i) {
        words += "word" + std::to_string(i) + (i < 24 ? "," : ")");
    }
    const std::vector<std::vector<std::string>> schema = {
        {"ResumeFree", "CREATE TABLE ResumeFree " + resume},
        {"ResumeGrad", "CREATE TABLE ResumeGrad " + resume},
        {"GradAchievements",
         "CREATE TABLE GradAchievements "
         "(GPA_K,GPA_1,GPA_2,GPA_3,GPA_4,GPA_5,GPA_6,GPA_7,GPA_8,GPA_9,GPA_10,GPA_11,GPA_12)"},
        {"UsedWordsFree", "CREATE TABLE UsedWordsFree " + words},
        {"UsedWordsGrad", "CREATE TABLE UsedWordsGrad " + words},
        {"PowerUpsFree", "CREATE TABLE PowerUpsFree (tile_letters,multipliers,hall_pass,bell_ticks)"},
        {"PowerUpsGrad", "CREATE TABLE PowerUpsGrad (tile_letters,multipliers,hall_pass,bell_ticks)"},
    };
    // Ordering by rowid lists the tables as they were created, so their order is checked along
    // with the exact text of each statement.
    EXPECT_EQ(querySql(path(), "select name, sql from sqlite_master order by rowid"), schema);
    // Scores were inserted as quoted text, counts as numbers.
    EXPECT_EQ(
        firstRow(path(), "select typeof(level_score), typeof(timer), typeof(letter_bank) from ResumeGrad"),
        (std::vector<std::string>{"text", "integer", "text"}));
    EXPECT_EQ(firstCell(path(), "select typeof(word1) from UsedWordsGrad"), "text");
}

TEST_F(ResumeStoreTest, ASaveWhoseWordsFailKeepsTheEarlierSaveWhole) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    // With the table renamed, the update of the words fails while the one for the game row could
    // still succeed. The row has to stay at level 9, or the new level would resume with the old
    // level's words.
    runSql(path(), "ALTER TABLE UsedWordsFree RENAME TO UsedWordsGone");
    GameData next = savedGame();
    next.setLevel(10);
    next.setLetterBank("LPAEPSX");
    ResumeStore::persistGameData(mDb, next, {"APPLE"});
    EXPECT_GE(mArea.countLog("DB query FAILED UPDATE UsedWordsFree"), 1);
    GameData read;
    ASSERT_TRUE(ResumeStore::readGame(mDb, read, "120"));
    EXPECT_EQ(read.getLevel(), 9);
    EXPECT_EQ(read.getLetterBank(), "TSENOAR");
}

TEST_F(ResumeStoreTest, ZeroTimerRestoresTheScreensTimeLimit) {
    GameData record = savedGame();
    record.setTimeRemaining(0);
    ResumeStore::persistGameData(mDb, record, {});
    GameData read;
    ResumeStore::readGame(mDb, read, "121");
    // A stored timer of 0 is read as the limit passed in. 121 is used so that the result cannot be
    // confused with the usual 120.
    EXPECT_EQ(read.getTimeRemainingStr(), "121");
    EXPECT_EQ(read.getTimeRemainingInt(), 121);
}

TEST_F(ResumeStoreTest, LevelClearedSaveEmptiesTheWordsAndKeepsTimesUsed) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    GameData record = savedGame();
    // Differs from the 4 already stored, so the check below shows that persistLevelCleared()
    // leaves times_used as it was.
    record.setTimesUsed(99);
    record.setLevel(10);
    record.setRoundScore("0");
    ResumeStore::persistLevelCleared(mDb, record);
    GameData read;
    ResumeStore::readGame(mDb, read, "120");
    EXPECT_EQ(read.getLevel(), 10);
    EXPECT_EQ(read.getRoundScoreInt(), 0);
    EXPECT_EQ(read.getTimesUsed(), 4);
    std::vector<std::string> words{"stale"};
    ResumeStore::readUsedWords(mDb, words);
    EXPECT_TRUE(words.empty());
}

TEST_F(ResumeStoreTest, GraduationUsesItsOwnTables) {
    GameData record = savedGame();
    record.setMode(GameData::GRADUATION_MODE);
    ResumeStore::persistGameData(mDb, record, {"STONE"});
    EXPECT_EQ(firstCell(path(), "select level from ResumeGrad"), "9");
    // The free-play row still has the level of a fresh store, so the graduation save did not touch
    // it.
    EXPECT_EQ(firstCell(path(), "select level from ResumeFree"), "1");
    EXPECT_EQ(firstCell(path(), "select word1 from UsedWordsGrad"), "STONE");
    record.setLevel(4);
    ResumeStore::persistLevel(mDb, record);
    EXPECT_EQ(record.getLastLevel(), 3);
    EXPECT_EQ(firstCell(path(), "select level from ResumeGrad"), "4");
}

TEST_F(ResumeStoreTest, GPAIsStoredWithTwoDecimals) {
    // Index 0 is column GPA_K and index 12 is GPA_12. The values are rounded, not cut: 3.456
    // becomes 3.46. Grades that were not saved stay 0.
    ResumeStore::persistGPA(mDb, 0, 3.456f);
    ResumeStore::persistGPA(mDb, 12, 10.0f / 3.0f);
    EXPECT_EQ(firstRow(path(), "select GPA_K, GPA_12, GPA_5 from GradAchievements"),
              (std::vector<std::string>{"3.46", "3.33", "0"}));
}

// Stands outside the fixture because the fixture would create a good store first. The file is not
// an SQLite database, so reads have to return false and leave a record that offers no game to
// resume.
TEST(ResumeStoreDamaged, CorruptedStoreReadsAsNoSavedGame) {
    ModelTestArea area;
    std::ofstream(area.writable() + "resume.s3db") << std::string(8192, 'z');
    DatabaseHelper db;
    db.openDB(DatabaseHelper::RESUME_DB);
    GameData record;
    EXPECT_FALSE(ResumeStore::readGame(db, record, "120"));
    EXPECT_EQ(record.isInProgress(), 0);
    std::vector<std::string> words;
    EXPECT_FALSE(ResumeStore::readUsedWords(db, words));
    ResumeStore::persistGameData(db, savedGame(), {"STONE"}); // logged, no crash
    EXPECT_GE(area.countLog("DB query FAILED"), 1);
}

TEST_F(ResumeStoreTest, ASaveThatFindsNoRowRestoresItAndIsNotLost) {
    // An UPDATE that matches no row is not an error in SQLite, so the save has to notice that
    // nothing changed. The log line is expected twice, once for each emptied table.
    runSql(path(), "DELETE FROM UsedWordsFree; DELETE FROM ResumeFree;");
    EXPECT_TRUE(ResumeStore::persistGameData(mDb, savedGame(), {"STONE", "NOTES"}));
    EXPECT_EQ(mArea.countLog("has no row; the default row is restored"), 2);
    GameData read;
    ASSERT_TRUE(ResumeStore::readGame(mDb, read, "120"));
    EXPECT_EQ(read.getLetterBank(), "TSENOAR");
    std::vector<std::string> words;
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_EQ(words, (std::vector<std::string>{"STONE", "NOTES"}));
    // The default row is put back once and then updated; a second row would leave two sets of
    // words.
    EXPECT_EQ(firstCell(path(), "select count(*) from UsedWordsFree"), "1");
}

TEST_F(ResumeStoreTest, AWonLevelIsSavedAsTheNextLevelWithNoBankAndNoWords) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    // Given the level just won, 9, the save itself moves on to 10, blanks the bank, zeroes the
    // round score and empties the words. The total is kept, and the game stays in progress so that
    // it resumes on the next level.
    ASSERT_TRUE(ResumeStore::persistLevelWon(mDb, savedGame()));
    GameData read;
    ASSERT_TRUE(ResumeStore::readGame(mDb, read, "120"));
    EXPECT_EQ(read.getLevel(), 10);
    EXPECT_EQ(read.getLetterBank(), "BLANK");
    EXPECT_EQ(read.getRoundScore(), "0");
    EXPECT_EQ(read.getTotalScore(), "98000");
    EXPECT_EQ(read.isInProgress(), 1);
    std::vector<std::string> words;
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_TRUE(words.empty());
}

TEST_F(ResumeStoreTest, InsideTheCallersTransactionAFailedSaveLandsNothingOfItself) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    // Lets the game row be updated but refuses the words, so the save fails halfway through.
    runSql(path(),
           "CREATE TRIGGER refuse BEFORE UPDATE ON UsedWordsFree BEGIN SELECT RAISE(ABORT, 'full'); END");
    GameData next = savedGame();
    next.setLevel(10);
    {
        // The failed save must undo its own game-row update without ending this transaction, which
        // the caller still commits. The block closes the transaction before the file is read
        // again.
        sql::Transaction level = mDb.transaction(DatabaseHelper::RESUME_DB);
        EXPECT_FALSE(ResumeStore::persistGameData(mDb, next, {"APPLE"}));
        EXPECT_EQ(level.commit(), 0); // the caller's other statements still land
    }
    EXPECT_EQ(firstCell(path(), "select level from ResumeFree"), "9");
    EXPECT_EQ(firstCell(path(), "select word1 from UsedWordsFree"), "STONE");
}

// The confirmed word: the saved game moves on only after the word's apples are paid, in one step.
TEST_F(ResumeStoreTest, AConfirmedWordIsSavedWholeAndOnlyAfterItsApplesArePaid) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    struct Case {
        bool levelWon;
        bool wordsRefused;
        std::string level; // after the save
        std::string word1;
    };
    for (const Case& c :
         {Case{false, false, "9", "STONE"}, Case{true, false, "10", "-1"}, Case{true, true, "9", "STONE"}}) {
        SCOPED_TRACE(::testing::Message() << "won " << c.levelWon << " refused " << c.wordsRefused);
        // Puts both rows back before each case, since a won level leaves level 10 and empty words
        // behind. OLDBANK marks a row that the save has not reached.
        runSql(path(), "DROP TRIGGER IF EXISTS refuse; UPDATE ResumeFree SET level=9, letter_bank='OLDBANK'; "
                       "UPDATE UsedWordsFree SET word1='STONE', word2='-1'");
        if (c.wordsRefused)
            runSql(
                path(),
                "CREATE TRIGGER refuse BEFORE UPDATE ON UsedWordsFree BEGIN SELECT RAISE(ABORT, 'x'); END");
        int paid = 0;
        // The callback that pays the apples runs before the save is visible. It reads by path and
        // not through mDb, so it sees what the file holds at that moment.
        const bool saved =
            ResumeStore::persistConfirmedWord(mDb, savedGame(), {"STONE", "NOTES"}, c.levelWon, [&] {
                ++paid;
                // Nothing of the word has reached the file yet.
                EXPECT_EQ(firstCell(path(), "select letter_bank from ResumeFree"), "OLDBANK");
            });
        // The apples are paid once even when the save is refused afterwards, so a false result
        // does not mean that nothing was paid.
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(saved, !c.wordsRefused);
        EXPECT_EQ(firstCell(path(), "select level from ResumeFree"), c.level);
        // A won level expects "-1" here, because its words are emptied, not stored.
        EXPECT_EQ(firstCell(path(), "select word1 from UsedWordsFree"), c.word1);
        if (!c.levelWon && saved) {
            EXPECT_EQ(firstCell(path(), "select word2 from UsedWordsFree"), "NOTES");
        }
        // Holds after a refused save too; a transaction left open would take in whatever is saved
        // next.
        EXPECT_FALSE(mDb.inTransaction(DatabaseHelper::RESUME_DB));
    }
}

TEST_F(ResumeStoreTest, AVersusGameLeavesTheSavedSoloGameUntouched) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE", "NOTES"});
    const auto solo = querySql(path(), "select * from ResumeFree");
    GameData versus = savedGame();
    versus.setMode(GameData::VERSUS_MODE);
    versus.setLetterBank("VERSUSB");
    versus.setLevel(2);
    // Versus saves return true without writing, so callers do not take them for failures. Every
    // kind of save is tried, and the whole solo row is compared afterwards.
    EXPECT_TRUE(ResumeStore::persistGameData(mDb, versus, {"VERSE"}));
    EXPECT_TRUE(ResumeStore::persistLevelWon(mDb, versus));
    EXPECT_TRUE(ResumeStore::persistLevelCleared(mDb, versus));
    // A null payment callback is accepted.
    EXPECT_TRUE(ResumeStore::persistConfirmedWord(mDb, versus, {"VERSE"}, true, nullptr));
    ResumeStore::persistLevel(mDb, versus);
    EXPECT_EQ(querySql(path(), "select * from ResumeFree"), solo);
    std::vector<std::string> words;
    ASSERT_TRUE(ResumeStore::readUsedWords(mDb, words));
    EXPECT_EQ(words, (std::vector<std::string>{"STONE", "NOTES"}));
}

TEST_F(ResumeStoreTest, TheGameOverIsSavedWithItsFinishedGameInOneStep) {
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"}); // a game in play
    GameData lost = savedGame();
    lost.setNumStrikes(3);
    ASSERT_TRUE(ResumeStore::persistGameOver(mDb, lost, {"STONE"}, 1000));
    // The record passed in still says in progress; persistGameOver() writes the 0 itself.
    EXPECT_EQ(firstRow(path(), "select in_progress, strikes from ResumeFree"),
              (std::vector<std::string>{"0", "3"}));
    EXPECT_EQ(firstRow(path(), "select total_score, level, finished_at, submitted from GameHistory"),
              (std::vector<std::string>{"98000", "9", "1000", "0"}));

    // The history refuses: the game over does not land either, so it is saved again whole.
    runSql(path(), "UPDATE ResumeFree SET in_progress=1; CREATE TRIGGER full BEFORE INSERT ON GameHistory "
                   "BEGIN SELECT RAISE(ABORT, 'full'); END");
    // The saved game and the history entry share one step: with the insert refused, in_progress
    // stays 1 and the history keeps its single game.
    EXPECT_FALSE(ResumeStore::persistGameOver(mDb, lost, {"STONE"}, 2000));
    EXPECT_EQ(firstCell(path(), "select in_progress from ResumeFree"), "1");
    EXPECT_EQ(firstCell(path(), "select count(*) from GameHistory"), "1");
}

TEST_F(ResumeStoreTest, FinishedGamesGiveThePersonalBestAndAreSubmittedOnce) {
    EXPECT_FALSE(GameHistory::personalBest(mDb, GameData::FREE_PLAY_MODE).has_value())
        << "a store without games";
    for (const auto& [score, mode] :
         std::vector<std::pair<const char*, GameData::GameMode>>{{"700", GameData::FREE_PLAY_MODE},
                                                                 {"1500", GameData::FREE_PLAY_MODE},
                                                                 {"9000", GameData::GRADUATION_MODE},
                                                                 {"900", GameData::FREE_PLAY_MODE},
                                                                 {"99999", GameData::VERSUS_MODE}}) {
        GameData game = savedGame();
        game.setTotalScore(score);
        game.setMode(mode);
        // Marks the row as a game in play again. Of the two saves that follow, only the first ends
        // a running game, so each solo game enters the history once.
        runSql(path(),
               "UPDATE ResumeFree SET in_progress=1; UPDATE ResumeGrad SET in_progress=1"); // a new game
        ASSERT_TRUE(ResumeStore::persistGameOver(mDb, game, {}, 10));
        ASSERT_TRUE(ResumeStore::persistGameOver(mDb, game, {}, 11)) << "saved again after the X";
    }
    // The best is kept apart by mode: neither the later 900 nor the 9000 from graduation changes
    // it.
    EXPECT_EQ(GameHistory::personalBest(mDb, GameData::FREE_PLAY_MODE), 1500);
    EXPECT_EQ(GameHistory::personalBest(mDb, GameData::GRADUATION_MODE), 9000);
    EXPECT_FALSE(GameHistory::personalBest(mDb, GameData::VERSUS_MODE).has_value()) << "versus is not kept";
    ASSERT_EQ(GameHistory::recent(mDb, 2).size(), 2u);
    // Newest first: 900 was the last solo game, as the versus game after it is not in the history.
    EXPECT_EQ(GameHistory::recent(mDb, 2)[0].totalScore, 900);

    std::vector<int64_t> submitted;
    const auto submit = [&](const GameHistory::Game& game) { submitted.push_back(game.totalScore); };
    // Games are handed over oldest first and marked as submitted, so the second call finds none.
    EXPECT_EQ(GameHistory::submitPending(mDb, submit), 4);
    EXPECT_EQ(submitted, (std::vector<int64_t>{700, 1500, 9000, 900}));
    EXPECT_EQ(GameHistory::submitPending(mDb, submit), 0) << "each game once";
}

TEST_F(ResumeStoreTest, AFailingSaveIsToldOnceAndAgainOnlyAfterOneLanded) {
    // The failing state is shared between tests, so it is cleared at both ends of this one.
    SaveWatch::reset();
    std::vector<std::string> told;
    SaveWatch::setNotifier([&](const std::string& text) { told.push_back(text); });
    const char* refuse =
        "CREATE TRIGGER full BEFORE UPDATE ON ResumeFree BEGIN SELECT RAISE(ABORT, 'full'); END";
    runSql(path(), refuse);
    // Five failures in a row give a single notice. The save that lands later ends the run of
    // failures, so the next failure is told again and the count becomes 2.
    for (int second = 0; second < 5; ++second)
        EXPECT_FALSE(ResumeStore::persistGameData(mDb, savedGame(), {"STONE"}));
    EXPECT_EQ(told, std::vector<std::string>{SaveWatch::NOTICE});
    EXPECT_TRUE(SaveWatch::isFailing());
    runSql(path(), "DROP TRIGGER full");
    EXPECT_TRUE(ResumeStore::persistGameData(mDb, savedGame(), {"STONE"})) << "the next save tries again";
    EXPECT_FALSE(SaveWatch::isFailing());
    EXPECT_EQ(firstCell(path(), "select word1 from UsedWordsFree"), "STONE");
    runSql(path(), refuse);
    ResumeStore::persistGameData(mDb, savedGame(), {"STONE"});
    EXPECT_EQ(told.size(), 2u);
    // The notifier refers to the local list and has to be removed before that list is gone.
    SaveWatch::setNotifier(nullptr);
    SaveWatch::reset();
}

// --- the power-ups in effect in the saved level

namespace {
// Each field differs from a fresh PowerUpEffects, so a field that is not saved shows up as a
// mismatch. There are as many multipliers as letters.
PowerUpEffects effectsInPlay() {
    PowerUpEffects effects;
    effects.letters = "AROTSEN"; // shuffled
    effects.multipliers = {1, 3, 1, 1, 4, 1, 1};
    effects.hallPass = true;
    effects.bellTicks = 6;
    return effects;
}
// Compares field by field, so a failure names the effect that was lost.
void expectSameEffects(const PowerUpEffects& read, const PowerUpEffects& saved) {
    EXPECT_EQ(read.letters, saved.letters);
    EXPECT_EQ(read.multipliers, saved.multipliers);
    EXPECT_EQ(read.hallPass, saved.hallPass);
    EXPECT_EQ(read.bellTicks, saved.bellTicks);
}
} // namespace

TEST_F(ResumeStoreTest, ThePowerUpsInEffectRoundTripWithTheLevelAndEndWithIt) {
    PowerUpEffects read;
    ASSERT_TRUE(ResumeStore::readPowerUps(mDb, read));
    expectSameEffects(read, PowerUpEffects{}); // a fresh store: nothing in effect

    const PowerUpEffects saved = effectsInPlay();
    // The effects are the last argument and are saved with the game row and the words.
    ASSERT_TRUE(ResumeStore::persistGameData(mDb, savedGame(), {"STONE"}, saved));
    ASSERT_TRUE(ResumeStore::readPowerUps(mDb, read));
    expectSameEffects(read, saved);
    // The same through a confirmed word's save.
    PowerUpEffects later = saved;
    // Changed from the first save, so reading 2 proves that the confirmed word's save wrote the
    // effects itself.
    later.bellTicks = 2;
    ASSERT_TRUE(
        ResumeStore::persistConfirmedWord(mDb, savedGame(), {"STONE", "TONE"}, false, nullptr, later));
    ASSERT_TRUE(ResumeStore::readPowerUps(mDb, read));
    expectSameEffects(read, later);

    // The level ends on the report: nothing of it is in effect on the next level.
    ASSERT_TRUE(ResumeStore::persistLevelCleared(mDb, savedGame()));
    // persistLevelCleared() is given no effects, and the row has to go back to the defaults, not
    // keep the earlier ones.
    ASSERT_TRUE(ResumeStore::readPowerUps(mDb, read));
    expectSameEffects(read, PowerUpEffects{});
}

TEST_F(ResumeStoreTest, AnEraserOnItsWayIsSavedAsDone) {
    PowerUpEffects effects;
    // The eraser has been used but its strike is still on the record. Saving takes that strike
    // off, so 1 is stored as 0; with no strike left it stays at 0 and does not become -1.
    effects.eraserInFlight = true;
    GameData record = savedGame(); // one strike, being erased
    ASSERT_TRUE(ResumeStore::persistGameData(mDb, record, {}, effects));
    EXPECT_EQ(firstCell(path(), "select strikes from ResumeFree"), "0");
    record.setNumStrikes(0); // a strike gone already takes nothing more off
    ASSERT_TRUE(ResumeStore::persistGameData(mDb, record, {}, effects));
    EXPECT_EQ(firstCell(path(), "select strikes from ResumeFree"), "0");
}

TEST_F(ResumeStoreTest, ADamagedPowerUpsRowGivesNothingOutOfRange) {
    runSql(path(),
           "UPDATE PowerUpsFree SET tile_letters='AROTSEN',multipliers='9x02',hall_pass=7,bell_ticks=99");
    PowerUpEffects read;
    ASSERT_TRUE(ResumeStore::readPowerUps(mDb, read));
    // The text is read one character per tile: 9, x and 0 are not accepted and become 1, 2 is
    // kept, and the three missing places become 1. A hall pass of 7 reads as none, and 99 ticks
    // are cut to the maximum.
    EXPECT_EQ(read.multipliers, (std::array<int, 7>{1, 1, 1, 2, 1, 1, 1}));
    EXPECT_FALSE(read.hallPass);
    EXPECT_EQ(read.bellTicks, PowerUpEffects::MAX_BELL_TICKS);
}

// A store from before the power-ups were saved: it gains their table at launch, its saved game
// whole, and resumes with nothing in effect.
TEST(ResumeStoreMigration, AnOlderStoreGainsThePowerUpsTableAndKeepsItsSavedGame) {
    // Builds its own store without the fixture, which would already have created the power-ups
    // table.
    ModelTestArea area;
    const std::string path = area.writable() + "resume.s3db";
    std::string words = "(";
    for (int i = 1; i <= 24; ++i)
        words += "word" + std::to_string(i) + (i < 24 ? "," : ")");
    const std::string resume = "(level_score,total_score,timer,hints,hints_used,level,strikes,letter_bank,"
                               "shuffled_letter_bank,in_progress,times_used)";
    std::string oldStore = "CREATE TABLE ResumeFree " + resume + "; CREATE TABLE ResumeGrad " + resume +
                           "; CREATE TABLE GradAchievements (GPA_K,GPA_1,GPA_2,GPA_3,GPA_4,GPA_5,GPA_6,GPA_7,"
                           "GPA_8,GPA_9,GPA_10,GPA_11,GPA_12); CREATE TABLE UsedWordsFree " +
                           words + "; CREATE TABLE UsedWordsGrad " + words +
                           "; INSERT INTO ResumeFree VALUES (250,4250,33,3,1,4,2,'TSENOAR','AROTSEN',1,2);"
                           "INSERT INTO ResumeGrad VALUES ('0','0',120,3,0,0,0,'BLANK','BLANK',0,0);"
                           "INSERT INTO GradAchievements VALUES (0,0,0,0,0,0,0,0,0,0,0,0,0);";
    // Two found words and 22 empty slots. The same values go into both word tables.
    std::string wordValues = "('STONE','TONE'";
    for (int i = 3; i <= 24; ++i)
        wordValues += ",'-1'";
    oldStore += "INSERT INTO UsedWordsFree VALUES " + wordValues + "); INSERT INTO UsedWordsGrad VALUES " +
                wordValues + ");";
    runSql(path, oldStore);

    DatabaseHelper launcher;
    // The file exists already, so this call only adds the table it lacks; replacing the file would
    // lose the saved game checked below.
    launcher.createDBIfMissing(DatabaseHelper::RESUME_DB, 0);
    DatabaseHelper db;
    ASSERT_EQ(db.openDB(DatabaseHelper::RESUME_DB), 0);
    GameData record;
    // A limit of 61 differs from the stored 33, so the timer check shows that the stored time was
    // used.
    ASSERT_TRUE(ResumeStore::readGame(db, record, "61"));
    EXPECT_EQ(record.getTotalScoreInt(), 4250);
    EXPECT_EQ(record.getTimeRemainingInt(), 33);
    EXPECT_EQ(record.getNumStrikes(), 2);
    EXPECT_EQ(record.getLetterBank(), "TSENOAR");
    EXPECT_EQ(record.isInProgress(), 1);
    std::vector<std::string> found;
    ASSERT_TRUE(ResumeStore::readUsedWords(db, found));
    EXPECT_EQ(found, (std::vector<std::string>{"STONE", "TONE"}));
    PowerUpEffects effects;
    ASSERT_TRUE(ResumeStore::readPowerUps(db, effects));
    expectSameEffects(effects, PowerUpEffects{});

    // And it saves them from now on.
    ASSERT_TRUE(ResumeStore::persistGameData(db, record, found, effectsInPlay()));
    // Reads into the same object that held the defaults, so the values compared next must come
    // from the new table.
    ASSERT_TRUE(ResumeStore::readPowerUps(db, effects));
    expectSameEffects(effects, effectsInPlay());
}
