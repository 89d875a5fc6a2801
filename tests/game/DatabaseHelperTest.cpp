/*
 * Checks how DatabaseHelper puts the word and resume stores in place at launch, and how it opens,
 * queries and closes them. Each test gets its own area with a resources directory for shipped
 * files and a writable directory for the working copies. Most tests call launch(), change or
 * damage a file, launch again, and then read the result with the SQL helpers and the area's log.
 * The recurring rule is that saved progress survives: a file is set aside as ".corrupt" only when
 * it is really damaged, not when it is locked, incomplete or missing.
 */
#include "store/DatabaseHelper.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Platform numbers as getDBPath() takes them. 4 and 5 place the stores in ../Library; the other
// two use the writable directory itself.
constexpr int DESKTOP = 0;
constexpr int ANDROID = 3;
constexpr int IPHONE = 4;

// Prepares both stores as a start-up does. The helper is gone on return, so the tests can damage,
// lock or reopen the files without a connection of its own in the way.
void launch() {
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, DESKTOP);
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DESKTOP);
}

} // namespace

TEST(DatabaseHelper, RunTimePathsFollowThePlatform) {
    ModelTestArea area;
    EXPECT_EQ(DatabaseHelper::getDBPath(DatabaseHelper::WORD_DB, ANDROID), area.writable() + "Quillory4.mp3");
    EXPECT_EQ(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, DESKTOP), area.writable() + "resume.s3db");
    EXPECT_EQ(DatabaseHelper::getDBPath(DatabaseHelper::WORD_DB, IPHONE),
              area.writable() + "../Library/Quillory4.s3db");
    EXPECT_EQ(DatabaseHelper::getDBPath(DatabaseHelper::RESUME_DB, 5),
              area.writable() + "../Library/resume.s3db");
    // The word store has a different name per platform, and the shipped file and the working copy
    // share it.
    EXPECT_EQ(DatabaseHelper::getShippedName(DatabaseHelper::WORD_DB, IPHONE), "Quillory4.s3db");
    EXPECT_EQ(DatabaseHelper::getShippedName(DatabaseHelper::WORD_DB, ANDROID), "Quillory4.mp3");
    // 2 is no known store, so no file name is added and just the directory comes back.
    EXPECT_EQ(DatabaseHelper::getDBPath(static_cast<DatabaseHelper::DatabaseType>(2), DESKTOP),
              area.writable());
}

TEST(DatabaseHelper, FirstLaunchCopiesTheWordsAndCreatesTheResumeStoreSecondCopiesNothing) {
    ModelTestArea area;
    // Only the word database is shipped here, so the resume store checked below has to be built by
    // the helper itself.
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ABCDEFG", {"BADGE", "CAGED"}}});
    launch();
    const std::string words = area.writable() + "Quillory4.mp3";
    const std::string resume = area.writable() + "resume.s3db";
    EXPECT_EQ(firstCell(words, "select count(*) from WordCombos"), "2");
    // A new game's row, with BLANK in place of letter banks and 3 hints. Later tests use these 3
    // hints to recognise a freshly made store.
    EXPECT_EQ(querySql(resume, "select * from ResumeFree"),
              (std::vector<std::vector<std::string>>{
                  {"0", "0", "120", "3", "0", "1", "0", "BLANK", "BLANK", "0", "0"}}));
    EXPECT_EQ(firstCell(resume, "select level from ResumeGrad"), "0");
    EXPECT_EQ(firstRow(resume, "select GPA_K, GPA_12 from GradAchievements"),
              (std::vector<std::string>{"0", "0"}));
    const auto usedWords = querySql(resume, "select * from UsedWordsFree");
    ASSERT_EQ(usedWords.size(), 1u);
    // Each of the 24 columns holds -1 in a new store, so 0 remains free as a real value.
    EXPECT_EQ(usedWords[0], std::vector<std::string>(24, "-1"));
    EXPECT_EQ(firstCell(resume, "select count(*) from UsedWordsGrad"), "1");
    EXPECT_EQ(area.countLog("Initializing RESUME_DB"), 1);

    // The saved counts survive the next launch.
    {
        // The inner block closes this connection before the second launch looks at the file.
        DatabaseHelper screen; // as a screen writes it, in the journal mode the game uses
        ASSERT_EQ(screen.openDB(DatabaseHelper::WORD_DB), 0);
        screen.executeDBCommand(DatabaseHelper::WORD_DB, "update LetterBank set TimesUsed = 4", nullptr);
    }
    runSql(resume, "update ResumeFree set in_progress = 1");
    area.clearLog();
    launch();
    // This line is logged on each launch, even when nothing is missing; the zero counts after it
    // are what show that nothing was created.
    EXPECT_EQ(area.countLog("Create DB if missing ("), 2);
    EXPECT_EQ(area.countLog("does not exist"), 0);
    EXPECT_EQ(area.countLog("Creating Database"), 0);
    EXPECT_EQ(area.countLog("damaged"), 0);
    // A fresh copy of the shipped file would have lost the 4.
    EXPECT_EQ(firstCell(words, "select TimesUsed from LetterBank"), "4");
    EXPECT_EQ(firstCell(resume, "select in_progress from ResumeFree"), "1");
}

TEST(DatabaseHelper, MissingShippedResumeFileStillGivesAWorkingStore) {
    ModelTestArea area;
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, ANDROID);
    ASSERT_EQ(helper.openDB(DatabaseHelper::RESUME_DB), 0);
    int rows = 0;
    EXPECT_EQ(helper.executeDBStatement(DatabaseHelper::RESUME_DB, "select * from ResumeFree", {},
                                        [&](int, char**, char**) { return ++rows, 0; }),
              0);
    EXPECT_EQ(rows, 1);
}

TEST(DatabaseHelper, MissingOrEmptyShippedWordDatabaseOffersNoBankAndIsRetriedLater) {
    ModelTestArea area;
    DatabaseHelper helper;
    // Nothing has been shipped yet, so there is no data to copy. The failure is logged, and no
    // file is left that could be opened.
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, DESKTOP);
    EXPECT_EQ(area.countLog("rawData == NULL"), 1);
    EXPECT_NE(helper.openDB(DatabaseHelper::WORD_DB), 0); // nothing there to open
    EXPECT_NE(
        helper.executeDBCommand(DatabaseHelper::WORD_DB, DatabaseHelper::sqlQuerySelectLetterBank, nullptr),
        0);

    // An empty copy left by an older build is replaced once a real file ships.
    std::ofstream(area.writable() + "Quillory4.mp3").close();
    // The empty copy does exist, so a test for existence alone would keep it for good; it has to
    // be recognised as unusable and replaced.
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ABCDEFG", {"BADGE"}}});
    helper.createDBIfMissing(DatabaseHelper::WORD_DB, DESKTOP);
    EXPECT_EQ(firstCell(area.writable() + "Quillory4.mp3", "select Word from WordCombos"), "BADGE");
}

TEST(DatabaseHelper, CorruptedResumeStoreIsSetAsideAndRecreated) {
    ModelTestArea area;
    // 4096 bytes that do not begin with SQLite's header, so the file cannot be a database.
    std::ofstream(area.writable() + "resume.s3db") << std::string(4096, 'x');
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DESKTOP);
    EXPECT_EQ(firstCell(area.writable() + "resume.s3db", "select hints from ResumeFree"), "3");
    // The damaged file is renamed and not deleted, so its content is still there.
    EXPECT_TRUE(std::filesystem::exists(area.writable() + "resume.s3db.corrupt"));
}

TEST(DatabaseHelper, OpeningTwiceReturnsMinusOneAndKeepsTheConnection) {
    ModelTestArea area;
    launch();
    DatabaseHelper helper;
    ASSERT_EQ(helper.openDB(DatabaseHelper::RESUME_DB), 0);
    area.clearLog();
    EXPECT_EQ(helper.openDB(DatabaseHelper::RESUME_DB), -1);
    EXPECT_EQ(area.countLog("Database error (DatabaseHelper::openDB)!"), 1);
    EXPECT_TRUE(helper.isOpen(DatabaseHelper::RESUME_DB));
    // Shows that the refused second open left the first connection working.
    EXPECT_EQ(helper.executeDBCommand(DatabaseHelper::RESUME_DB, "UPDATE ResumeFree SET hints=5", nullptr),
              0);
    // An unknown store gives -1 as well, the same result as a store that is already open.
    EXPECT_EQ(helper.openDB(static_cast<DatabaseHelper::DatabaseType>(2)), -1);
    EXPECT_EQ(helper.closeDB(DatabaseHelper::RESUME_DB), 0);
    EXPECT_FALSE(helper.isOpen(DatabaseHelper::RESUME_DB));
    EXPECT_EQ(helper.closeDB(static_cast<DatabaseHelper::DatabaseType>(7)), -1);
    EXPECT_EQ(helper.openDB(DatabaseHelper::RESUME_DB), 0); // closed connections open again
}

TEST(DatabaseHelper, FailedStatementsAreLoggedWithTheirText) {
    ModelTestArea area;
    launch();
    DatabaseHelper helper;
    // No connection can exist for store 2, so this fails before SQLite sees the statement, yet it
    // is logged like a real SQL error.
    EXPECT_EQ(helper.executeDBCommand(static_cast<DatabaseHelper::DatabaseType>(2), "select 1", nullptr), 1);
    EXPECT_EQ(area.countLog("DB query FAILED select 1"), 1);
    helper.openDB(DatabaseHelper::RESUME_DB);
    EXPECT_NE(helper.executeDBCommand(DatabaseHelper::RESUME_DB, "select * from NoSuchTable", nullptr), 0);
    EXPECT_EQ(area.countLog("DB query FAILED select * from NoSuchTable"), 1);
}

TEST(DatabaseHelper, CallbacksGetTheHelperAsUserData) {
    ModelTestArea area;
    launch();
    DatabaseHelper helper;
    helper.openDB(DatabaseHelper::RESUME_DB);
    // Static, because the callback is a plain function pointer: a lambda converts to one only
    // without captures, and a static variable can be used without capturing it.
    static void* seen = nullptr;
    helper.executeDBCommand(DatabaseHelper::RESUME_DB, "select hints from ResumeFree",
                            [](void* data, int, char**, char**) {
                                seen = data;
                                return 0;
                            });
    EXPECT_EQ(seen, &helper);
}

TEST(DatabaseHelper, AStoreBeingWrittenElsewhereIsNotSetAside) {
    ModelTestArea area;
    launch();
    const std::string resume = area.writable() + "resume.s3db";
    sqlite3* writer = nullptr; // another instance of the game, in the middle of a save
    ASSERT_EQ(sqlite3_open(resume.c_str(), &writer), SQLITE_OK);
    // The open transaction holds the write lock, so the launch below meets a file in use. Being
    // unable to use it right now must not be taken for damage.
    ASSERT_EQ(
        sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE ResumeFree SET hints=7;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    area.clearLog();
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DESKTOP);
    EXPECT_EQ(area.countLog("damaged"), 0);
    EXPECT_FALSE(std::filesystem::exists(resume + ".corrupt"));
    // The writer must commit before the file is read again. The 7 then proves that its save
    // reached the original file and not one that had been renamed.
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(firstCell(resume, "select hints from ResumeFree"), "7");
}

TEST(DatabaseHelper, FirstLaunchLogsWhatItCreatesAndNoFailure) {
    ModelTestArea area;
    launch();
    EXPECT_EQ(area.countLog("DB query FAILED"), 0);
    // Building the store logs one line per created item, seven in all; fewer would mean a store
    // built only in part.
    EXPECT_EQ(area.countLog("Resume store: created "), 7);
    EXPECT_EQ(DatabaseHelper::checkFile(area.writable() + "resume.s3db", DatabaseHelper::RESUME_DB),
              DatabaseHelper::FileState::USABLE);
}

TEST(DatabaseHelper, AStoreLackingATableOrARowIsRepairedAndKeepsTheSavedGame) {
    ModelTestArea area;
    launch();
    const std::string resume = area.writable() + "resume.s3db";
    // Leaves a valid database that is incomplete: one table has lost its row and another is gone,
    // while the saved game in ResumeFree is intact.
    runSql(resume, "UPDATE ResumeFree SET in_progress=1, letter_bank='TSENOAR'; DELETE FROM UsedWordsFree; "
                   "DROP TABLE GradAchievements;");
    area.clearLog();
    launch();
    // The second launch reports the gap once and fills in just what is missing, so the saved
    // letters TSENOAR stay and no ".corrupt" file appears.
    EXPECT_EQ(area.countLog("lacks a table or a row"), 1);
    EXPECT_EQ(firstRow(resume, "select in_progress, letter_bank from ResumeFree"),
              (std::vector<std::string>{"1", "TSENOAR"}));
    EXPECT_EQ(firstCell(resume, "select count(*) from UsedWordsFree"), "1");
    EXPECT_EQ(firstCell(resume, "select count(*) from GradAchievements"), "1");
    EXPECT_FALSE(std::filesystem::exists(resume + ".corrupt"));
}

TEST(DatabaseHelper, OnlyDamageSetsAFileAsideNotALockOrAFileThatCannotBeOpened) {
    ModelTestArea area;
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ABCDEFG", {"BADGE"}}});
    launch();
    const std::string resume = area.writable() + "resume.s3db";
    {
        // Opening for both reading and writing keeps the file's length and content. Only its first
        // 29 bytes are overwritten, which covers SQLite's 16-byte header string, and the block
        // closes the file before the launch.
        std::fstream file(resume, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(0);
        file << "not the header of a database!"; // damage: set aside and made anew
    }
    launch();
    EXPECT_TRUE(std::filesystem::exists(resume + ".corrupt"));
    EXPECT_EQ(firstCell(resume, "select count(*) from ResumeFree"), "1");
    // Removed so that the later check for this file can only fail because of the lock.
    std::filesystem::remove(resume + ".corrupt");

    // Held exclusively by another program: checked later, never set aside.
    sqlite3* holder = nullptr;
    sqlite3_open(resume.c_str(), &holder);
    // The exclusive locking mode keeps readers out in WAL mode too, where BEGIN EXCLUSIVE alone
    // would still admit them, so the launch cannot check the file.
    sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE ResumeFree SET hints=9;",
                 nullptr, nullptr, nullptr);
    area.clearLog();
    launch();
    EXPECT_EQ(area.countLog("cannot be checked now"), 1);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // In this locking mode COMMIT does not give up the lock; closing the connection does, so it
    // has to come before the read below.
    sqlite3_close(holder);
    EXPECT_FALSE(std::filesystem::exists(resume + ".corrupt"));
    EXPECT_EQ(firstCell(resume, "select hints from ResumeFree"), "9");
}

TEST(DatabaseHelper, WithoutACopyTheWordsAreReadFromTheShippedFile) {
    ModelTestArea area;
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ABCDEFG", {"BADGE"}}});
    DatabaseHelper helper; // no launch: no copy in the writable area
    // Opening succeeds without a copy by falling back to the shipped file. That file is read-only,
    // so queries work while the update below must fail.
    ASSERT_EQ(helper.openDB(DatabaseHelper::WORD_DB), 0);
    EXPECT_EQ(area.countLog("reading the shipped file read-only"), 1);
    std::string word;
    helper.executeDBStatement(DatabaseHelper::WORD_DB, "select Word from WordCombos", {},
                              [&](int, char** values, char**) { return word = values[0], 0; });
    EXPECT_EQ(word, "BADGE");
    EXPECT_NE(
        helper.executeDBCommand(DatabaseHelper::WORD_DB, "update LetterBank set TimesUsed = 1", nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(area.writable() + "Quillory4.mp3"));
}

TEST(DatabaseHelper, WordCopyCutShortIsReplacedAtTheNextLaunchWithoutReadingEveryPage) {
    ModelTestArea area;
    writeWordDatabase(area.resources() + "Quillory4.mp3", {{"ABCDEFG", {"BADGE"}}, {"HIJKLMN", {"INK"}}});
    launch();
    const std::string words = area.writable() + "Quillory4.mp3";
    // The last page lost, as a disk that filled up mid-write leaves it.
    std::filesystem::resize_file(words, std::filesystem::file_size(words) - 1024);
    area.clearLog();
    launch();
    // The cut leaves the start of the file intact, so a check of the header alone would have
    // accepted it.
    EXPECT_TRUE(std::filesystem::exists(words + ".corrupt"));
    // Both shipped banks are back, so the file was copied anew and not merely trimmed to what was
    // readable.
    EXPECT_EQ(firstCell(words, "select count(*) from LetterBank"), "2");
}

TEST(DatabaseHelper, AResumeStoreBuiltOnlyHalfWayIsNeverPutInPlace) {
    ModelTestArea area;
    // The shipped file holds a view where the second table goes: the build stops half-way.
    runSql(area.resources() + "resume.s3db", "CREATE VIEW ResumeGrad AS SELECT 1");
    DatabaseHelper helper;
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DESKTOP);
    const std::string resume = area.writable() + "resume.s3db";
    // Nothing may stand under the final name after a failed build. A half-built store there would
    // be taken for the player's own at the next launch.
    EXPECT_FALSE(std::filesystem::exists(resume));
    EXPECT_EQ(area.countLog("could not be made"), 1);
    // The unfinished working file must be cleared away too, so no name containing "tmp" may
    // remain.
    for (const auto& entry : std::filesystem::directory_iterator(area.writable()))
        EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
    // With the obstructing file gone, the same helper can try again and builds the store from
    // nothing, so a failed attempt does not block later ones.
    std::filesystem::remove(area.resources() + "resume.s3db");
    helper.createDBIfMissing(DatabaseHelper::RESUME_DB, DESKTOP);
    EXPECT_EQ(firstCell(resume, "select count(*) from ResumeGrad"), "1");
}
