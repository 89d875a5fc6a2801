/*
 * Keeps the profile name, achievement progress and scores in one SQLite file. open() comes first:
 * it checks the file, then applies the settings and the schema, and a failure is sorted into
 * damage or mere unavailability, which decides whether the file is replaced. After that each read
 * or write prepares its own statement, and writes go through stepDone(), which turns the SQLite
 * result into a bool. Progress is read and then written back as a new total, while a score is
 * inserted and its board trimmed under one savepoint.
 */
#include "GamesServiceStore.h"

#include "engine/Log.h"
#include "sql/Savepoint.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

// Runs at each successful check, hence IF NOT EXISTS. The CHECK on id holds Profile to a single
// row, and a NULL unlockedAt marks an achievement still locked.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS Profile(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS Achievements(id TEXT PRIMARY KEY, "
    "steps INTEGER NOT NULL DEFAULT 0, unlockedAt INTEGER);"
    "CREATE TABLE IF NOT EXISTS Scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
    "score INTEGER NOT NULL, submittedAt INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS ScoresByBoard ON Scores(leaderboard, score);";

// Damage is what the file says of itself; a lock, a full disk or a permission is not damage.
bool isDamage(int result) {
    // The low byte of an SQLite result is the primary code and the higher bits refine it:
    // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = result & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

sql::Statement prepare(const sql::Connection& db, const char* sql) {
    sql::Statement statement = db.prepare(sql);
    if (!statement.isValid())
        engine::log("GamesServiceStore: cannot prepare \"%s\": %s", sql, db.errorMessage().c_str());
    return statement;
}

} // namespace

bool GamesServiceStore::stepDone(sql::Statement& statement) const {
    // Not logged here, since prepare() has already logged why.
    if (!statement.isValid())
        return false;
    if (statement.step() != SQLITE_DONE) {
        engine::log("GamesServiceStore: statement failed: %s", mDb.errorMessage().c_str());
        return false;
    }
    return true;
}

GamesServiceStore::Opened GamesServiceStore::openChecked(const std::string& path) {
    int rc = mDb.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) {
        engine::log("GamesServiceStore: cannot open '%s': %s", path.c_str(), mDb.errorMessage().c_str());
        return isDamage(rc) ? Opened::DAMAGED : Opened::UNAVAILABLE;
    }
    // Set before the check, so that the check and the setup also wait up to two seconds for
    // another program's lock.
    mDb.setBusyTimeout(2000);
    Opened state = Opened::READY;
    {
        // The block ends this statement before the journal mode is set: SQLite refuses to switch
        // to WAL while another statement is still reading.
        sql::Statement check = mDb.prepare("PRAGMA quick_check");
        rc = check.step();
        // A sound file answers with the single row "ok", a damaged one with rows describing the
        // problems. No row at all is an error, and its code tells damage from a lock.
        if (rc != SQLITE_ROW)
            state = isDamage(rc) ? Opened::DAMAGED : Opened::UNAVAILABLE;
        else if (check.columnText(0) != "ok")
            state = Opened::DAMAGED;
    }
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", SCHEMA}) {
        if (state != Opened::READY)
            break;
        if ((rc = mDb.exec(setup)) != SQLITE_OK) {
            engine::log("GamesServiceStore: \"%s\" failed: %s", setup, mDb.errorMessage().c_str());
            state = isDamage(rc) ? Opened::DAMAGED : Opened::UNAVAILABLE;
        }
    }
    if (state == Opened::DAMAGED)
        engine::log("GamesServiceStore: '%s' is not a sound games file", path.c_str());
    else if (state == Opened::UNAVAILABLE)
        engine::log("GamesServiceStore: '%s' cannot be used now; left as it is", path.c_str());
    // open() may rename the file next, and the methods that ask isOpen() must find the store
    // closed.
    if (state != Opened::READY)
        mDb.close();
    return state;
}

bool GamesServiceStore::open(const std::string& path) {
    const Opened opened = openChecked(path);
    if (opened == Opened::READY)
        return true;
    // A lock held by another program, a permission or a full disk is not damage: the profile and
    // the achievements stay where they are and the next open tries again.
    if (opened == Opened::UNAVAILABLE)
        return false;
    namespace fs = std::filesystem;
    // The error_code overloads report file errors without throwing; the second openChecked()
    // decides the result.
    std::error_code ec;
    if (fs::exists(path, ec)) {
        const std::string kept = path + ".corrupt";
        // Only the latest damaged file is kept.
        fs::remove(kept, ec);
        fs::rename(path, kept, ec);
        // SQLite finds these side files by the database's name, so left behind they would sit
        // beside the new file.
        fs::remove(path + "-wal", ec);
        fs::remove(path + "-shm", ec);
        engine::log("GamesServiceStore: set the damaged file aside as '%s' and started anew", kept.c_str());
    }
    return openChecked(path) == Opened::READY;
}

void GamesServiceStore::close() {
    mDb.close();
}

std::string GamesServiceStore::profileName() const {
    sql::Statement select = prepare(mDb, "SELECT name FROM Profile WHERE id = 1");
    return select.step() == SQLITE_ROW ? select.columnText(0) : "";
}

void GamesServiceStore::setProfileName(const std::string& name) {
    sql::Statement upsert = prepare(mDb, "INSERT INTO Profile(id, name) VALUES (1, ?1) "
                                         "ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    upsert.bind(1, name);
    stepDone(upsert);
}

bool GamesServiceStore::unlock(const std::string& id, int64_t now, bool* failed) {
    // With a goal of one, a single step is enough whatever is stored, so this also unlocks an
    // achievement that already has partial progress.
    return increment(id, 1, 1, now, failed);
}

bool GamesServiceStore::increment(const std::string& id, int steps, int stepsToUnlock, int64_t now,
                                  bool* failed) {
    // Cleared first, so the early returns that change nothing do not look like steps to try again.
    if (failed)
        *failed = false;
    if (steps <= 0)
        return false;
    if (!mDb.isOpen()) {
        if (failed)
            *failed = true;
        return false;
    }
    const std::optional<AchievementState> before = achievement(id);
    // An unlocked row is final: its first unlock time stays, and later steps are dropped without
    // counting as failed.
    if (before && before->unlockedAt)
        return false;
    const int total = (before ? before->steps : 0) + steps;
    const bool unlocks = total >= stepsToUnlock;
    sql::Statement upsert =
        prepare(mDb, "INSERT INTO Achievements(id, steps, unlockedAt) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(id) DO UPDATE SET steps = excluded.steps, "
                     "unlockedAt = excluded.unlockedAt");
    // Steps are capped at the goal: with 3 stored, 4 added and 5 needed, the total is 7 but 5 is
    // stored, together with the time. Below the goal the total is stored with NULL.
    upsert.bindAll(
        {id, int64_t{unlocks ? stepsToUnlock : total}, unlocks ? sql::Value(now) : sql::Value(nullptr)});
    const bool stored = stepDone(upsert);
    if (failed)
        *failed = !stored;
    // An unlock that was not stored is not reported, so a later retry can still report it.
    return stored && unlocks;
}

std::optional<GamesServiceStore::AchievementState>
GamesServiceStore::achievement(const std::string& id) const {
    sql::Statement select = prepare(mDb, "SELECT steps, unlockedAt FROM Achievements WHERE id = ?1");
    select.bind(1, id);
    if (select.step() != SQLITE_ROW)
        return std::nullopt;
    AchievementState state{id, static_cast<int>(select.columnInteger(0)), std::nullopt};
    if (!select.isNull(1))
        state.unlockedAt = select.columnInteger(1);
    return state;
}

bool GamesServiceStore::submitScore(const std::string& leaderboard, const std::string& player, int64_t score,
                                    int64_t now) {
    if (!mDb.isOpen())
        return false;
    sql::Savepoint submit(mDb, "submit");
    if (!submit.isActive()) {
        engine::log("GamesServiceStore: score not stored: %s", mDb.errorMessage().c_str());
        return false;
    }
    sql::Statement insert =
        prepare(mDb, "INSERT INTO Scores(leaderboard, player, score, submittedAt) VALUES (?1, ?2, ?3, ?4)");
    // Runs after the insert, so the new score competes with the old ones. The order matches
    // topScores(), with rowid settling the last ties: on a full board, a new score equal to the
    // lowest but submitted later is the one deleted, and the call still returns true.
    sql::Statement prune = prepare(mDb, "DELETE FROM Scores WHERE leaderboard = ?1 AND rowid NOT IN "
                                        "(SELECT rowid FROM Scores WHERE leaderboard = ?1 "
                                        "ORDER BY score DESC, submittedAt, rowid LIMIT ?2)");
    insert.bindAll({leaderboard, player, score, now});
    prune.bindAll({leaderboard, int64_t{SCORES_KEPT}});
    if (!stepDone(insert) || !stepDone(prune))
        return false; // the savepoint rolls back
    // With no outer transaction, releasing the savepoint is the commit, so a write error can first
    // appear here.
    return submit.release() == SQLITE_OK;
}

std::vector<GamesServiceStore::Score> GamesServiceStore::topScores(const std::string& leaderboard,
                                                                   int count) const {
    std::vector<Score> scores;
    sql::Statement select =
        prepare(mDb, "SELECT player, score, submittedAt FROM Scores WHERE leaderboard = ?1 "
                     "ORDER BY score DESC, submittedAt, rowid LIMIT ?2");
    // SQLite reads a negative LIMIT as no limit, so a negative count returns the whole board.
    select.bindAll({leaderboard, int64_t{count}});
    while (select.step() == SQLITE_ROW)
        scores.push_back({select.columnText(0), select.columnInteger(1), select.columnInteger(2)});
    return scores;
}
