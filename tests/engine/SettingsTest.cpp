// The settings store: typed values, durability across restarts and kills, damaged files.

#include "EngineFixture.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {
// Writes settings through the UserDefault singleton, destroys it and reads them back through a new
// one, which has to load them from the SQLite file at storePath. Changes live in memory until a
// flush, made by the test, by the end of a frame or by destroyInstance, puts them in the file. The
// harder cases kill a writing process, damage or empty the file, or lock it from a second
// connection. Files have to be prepared before the first getInstance, and references taken before
// destroyInstance must not be used after it.
class SettingsTest : public EngineFixture {
protected:
    std::string storePath() { return FileUtils::getInstance().getWritablePath() + "settings.db"; }
};
} // namespace

TEST_F(SettingsTest, ValuesSurviveARestartAndWrongTypesReadAsDefault) {
    {
        // The block ends this reference before the instance behind it is destroyed.
        UserDefault& settings = UserDefault::getInstance();
        settings.setIntegerForKey("PURCHASED_APPLES", 12);
        settings.setBoolForKey("musicDisabled", true);
        settings.setFloatForKey("scaleX", 0.75f);
        // A third has no exact binary form, so going through a float on the way would lose digits
        // and fail the comparison below.
        settings.setDoubleForKey("precise", 1.0 / 3.0);
        settings.setStringForKey("game-player-profile", "{\"name\": \"Ann\"}");
        // Set and deleted before any flush: the deletion has to win, and nothing of the key may
        // reach the file.
        settings.setIntegerForKey("gone", 1);
        settings.deleteValueForKey("gone");
        EXPECT_TRUE(settings.hasUnflushedChanges());
        settings.flush();
        EXPECT_FALSE(settings.hasUnflushedChanges());
    }
    UserDefault::destroyInstance();
    UserDefault& settings = UserDefault::getInstance();
    EXPECT_EQ(settings.getIntegerForKey("PURCHASED_APPLES"), 12);
    EXPECT_TRUE(settings.getBoolForKey("musicDisabled"));
    EXPECT_FLOAT_EQ(settings.getFloatForKey("scaleX"), 0.75f);
    EXPECT_DOUBLE_EQ(settings.getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(settings.getStringForKey("game-player-profile"), "{\"name\": \"Ann\"}");
    EXPECT_FALSE(settings.hasKey("gone"));
    // Wrong type or missing: the default.
    EXPECT_EQ(settings.getIntegerForKey("game-player-profile", -1), -1);
    EXPECT_EQ(settings.getStringForKey("PURCHASED_APPLES", "none"), "none");
    // 12 converted to a bool would be true, so false shows that the stored type is respected.
    EXPECT_FALSE(settings.getBoolForKey("PURCHASED_APPLES", false));
    EXPECT_EQ(settings.getIntegerForKey("never set", 5), 5);
    EXPECT_NE(settings.toJson().find("\"PURCHASED_APPLES\":{\"type\":\"int\",\"value\":\"12\"}"),
              std::string::npos);
}

TEST_F(SettingsTest, UnflushedChangesAreFlushedAtTheEndOfTheFrame) {
    runScene();
    UserDefault::getInstance().setIntegerForKey("LEVEL", 3);
    step();
    EXPECT_FALSE(UserDefault::getInstance().hasUnflushedChanges());
}

TEST_F(SettingsTest, KilledMidBurstLeavesAReadableStoreWithTheLastFlushedValues) {
    const std::string writable = FileUtils::getInstance().getWritablePath();
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The test opens the store only after the fork, in the child. An SQLite connection must not be
    // carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        UserDefault& settings = UserDefault::getInstance();
        // Without an end of its own: the child leaves by the kill or by _exit, and never returns
        // into the test runner it was copied from.
        for (int i = 1;; ++i) {
            settings.setIntegerForKey("counter", i);
            settings.setStringForKey("mirror", std::to_string(i));
            settings.flush();
            // Sent only once flush has returned, so each number the parent reads stands for values
            // already saved.
            if (write(report[1], &i, sizeof i) != sizeof i) {
                _exit(1);
            }
        }
    }
    // While the parent kept this end open, the pipe would never report its end, and the draining
    // loop below would wait forever.
    close(report[1]);
    int lastReported = 0, value = 0;
    while (lastReported < 200 && read(report[0], &value, sizeof value) == sizeof value) {
        lastReported = value;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Collects reports still in the pipe. If the parent stopped at 200 while the child had got to
    // 205, lastReported becomes 205 and the store must hold 205 or 206.
    while (read(report[0], &value, sizeof value) == sizeof value) {
        lastReported = value;
    }
    close(report[0]);
    // Makes sure the child died by the signal and did not leave through the failed write.
    ASSERT_TRUE(WIFSIGNALED(status));

    UserDefault::destroyInstance();
    UserDefault& settings = UserDefault::getInstance();
    const int counter = settings.getIntegerForKey("counter", -1);
    // Flushed and reported, or flushed just before the kill landed.
    EXPECT_GE(counter, lastReported);
    // The child saves i + 1 only after reporting i, so the file can be at most one ahead.
    EXPECT_LE(counter, lastReported + 1);
    // Both keys go out in one flush, so a kill may lose the pair but never split it.
    EXPECT_EQ(settings.getStringForKey("mirror"), std::to_string(counter));
    EXPECT_EQ(logLinesContaining("unreadable"), 0u);
}

TEST_F(SettingsTest, DamagedFileIsKeptAsideAndReplacedByAnEmptyStore) {
    {
        std::ofstream damaged(storePath(), std::ios::binary);
        // These bytes do not begin with SQLite's header, so the file cannot be opened as a
        // database.
        damaged << std::string(4096, '\x5a');
    }
    UserDefault& settings = UserDefault::getInstance();
    EXPECT_EQ(settings.getIntegerForKey("anything", 7), 7);
    EXPECT_TRUE(std::filesystem::exists(storePath() + ".corrupt"));
    EXPECT_EQ(logLinesContaining("settings.db.corrupt"), 1u);
    settings.setIntegerForKey("after", 1);
    settings.flush();
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("after"), 1);
}

namespace {

// Another program holding the settings file: every read and write of it is refused.
struct ExclusiveHolder {
    // Null after release, which keeps the destructor from closing the connection twice.
    sqlite3* db = nullptr;
    // The settings table has to exist already for the SELECT, so the store must have been saved to
    // this path before.
    explicit ExclusiveHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM settings;", nullptr,
                     nullptr, nullptr);
    }
    void release() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~ExclusiveHolder() {
        if (db)
            release();
    }
};

// Has to outlast the store's retry interval, within which a flush does not even try.
void waitForRetry() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

} // namespace

TEST_F(SettingsTest, AFileHeldByAnotherProgramIsKeptAndItsValuesWinOnceItIsFree) {
    UserDefault::getInstance().setIntegerForKey("FREE_APPLES", 31);
    // No flush came before, so destroying the instance is what saves the 31 that has to win later.
    UserDefault::destroyInstance();
    ExclusiveHolder holder(storePath());
    UserDefault& settings = UserDefault::getInstance();
    // A locked file is not a damaged one: moving it aside would lose the player's values.
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".corrupt"));
    EXPECT_EQ(logLinesContaining("kept in memory"), 1u);
    // Meanwhile the game runs on values in memory; the player's saved ones must not be overwritten.
    settings.setIntegerForKey("FREE_APPLES", 20);
    settings.setIntegerForKey("CURRENT_SCREEN", 1);
    settings.flush();
    EXPECT_TRUE(settings.hasUnflushedChanges());
    holder.release();
    waitForRetry();
    // The file can be read at last, and the two sets are merged: its 31 beats the 20 set
    // meanwhile, while CURRENT_SCREEN, which it lacks, is added.
    settings.flush();
    EXPECT_FALSE(settings.hasUnflushedChanges());
    EXPECT_EQ(settings.getIntegerForKey("FREE_APPLES"), 31);
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("FREE_APPLES"), 31);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("CURRENT_SCREEN"), 1);
}

TEST_F(SettingsTest, ASaveRefusedByALockIsKeptAndMadeOnALaterTry) {
    UserDefault& settings = UserDefault::getInstance();
    settings.setIntegerForKey("LEVEL", 1);
    settings.flush();
    sqlite3* writer = nullptr;
    sqlite3_open(storePath().c_str(), &writer);
    // Takes the write lock without changing anything, so the store's own writes are refused until
    // the rollback.
    sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    settings.setIntegerForKey("LEVEL", 2);
    settings.flush();
    settings.flush(); // within the retry interval: not even tried
    EXPECT_TRUE(settings.hasUnflushedChanges());
    EXPECT_EQ(logLinesContaining("trying again shortly"), 1u);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    waitForRetry();
    settings.flush();
    EXPECT_FALSE(settings.hasUnflushedChanges());
    EXPECT_EQ(logLinesContaining("settings saved again"), 1u);
    UserDefault::destroyInstance();
    // Here the newer value wins, unlike in the test before: the store had read the file before the
    // lock, so the 2 is a real change to it.
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("LEVEL"), 2);
}

TEST_F(SettingsTest, AnEmptyFileIsLoggedAndStartsWithDefaults) {
    // SQLite takes a file of zero bytes for a valid new database and reports no error, so the
    // store has to notice the lost contents itself.
    std::ofstream(storePath()).close();
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("FREE_APPLES", 4), 4);
    EXPECT_EQ(logLinesContaining("is empty (0 bytes)"), 1u);
    EXPECT_FALSE(std::filesystem::exists(storePath() + ".corrupt"));
}
