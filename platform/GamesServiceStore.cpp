#include "GamesServiceStore.h"

#include "engine/Log.h"

#include <filesystem>

namespace {

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS Profile(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS Achievements(id TEXT PRIMARY KEY, "
    "steps INTEGER NOT NULL DEFAULT 0, unlockedAt INTEGER);"
    "CREATE TABLE IF NOT EXISTS Scores(leaderboard TEXT NOT NULL, player TEXT NOT NULL, "
    "score INTEGER NOT NULL, submittedAt INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS ScoresByBoard ON Scores(leaderboard, score);";

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        engine::log("GamesServiceStore: cannot prepare \"%s\": %s", sql,
                    db ? sqlite3_errmsg(db) : "not open");
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

bool stepDone(sqlite3* db, sqlite3_stmt* statement) {
    if (!statement)
        return false;
    if (sqlite3_step(statement) != SQLITE_DONE) {
        engine::log("GamesServiceStore: statement failed: %s", sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

bool GamesServiceStore::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(mDb.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        engine::log("GamesServiceStore: \"%s\" failed: %s", sql, error ? error : "unknown error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool GamesServiceStore::openChecked(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    mDb.reset(db);
    if (rc != SQLITE_OK) {
        engine::log("GamesServiceStore: cannot open '%s': %s", path.c_str(),
                    db ? sqlite3_errmsg(db) : "no memory");
        mDb.reset();
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    bool healthy = false;
    if (Statement check = prepare(db, "PRAGMA quick_check"); check && sqlite3_step(check.get()) == SQLITE_ROW)
        healthy = columnText(check.get(), 0) == "ok";
    if (!healthy || !exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=FULL") || !exec(SCHEMA)) {
        engine::log("GamesServiceStore: '%s' is not a sound games file", path.c_str());
        mDb.reset();
        return false;
    }
    return true;
}

bool GamesServiceStore::open(const std::string& path) {
    if (openChecked(path))
        return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        const std::string kept = path + ".corrupt";
        fs::remove(kept, ec);
        fs::rename(path, kept, ec);
        fs::remove(path + "-wal", ec);
        fs::remove(path + "-shm", ec);
        engine::log("GamesServiceStore: set the damaged file aside as '%s' and started anew", kept.c_str());
    }
    return openChecked(path);
}

void GamesServiceStore::close() {
    mDb.reset();
}

std::string GamesServiceStore::profileName() const {
    Statement select = prepare(mDb.get(), "SELECT name FROM Profile WHERE id = 1");
    if (select && sqlite3_step(select.get()) == SQLITE_ROW)
        return columnText(select.get(), 0);
    return "";
}

void GamesServiceStore::setProfileName(const std::string& name) {
    Statement upsert = prepare(mDb.get(), "INSERT INTO Profile(id, name) VALUES (1, ?1) "
                                          "ON CONFLICT(id) DO UPDATE SET name = excluded.name");
    if (!upsert)
        return;
    bindText(upsert.get(), 1, name);
    stepDone(mDb.get(), upsert.get());
}

bool GamesServiceStore::unlock(const std::string& id, int64_t now) {
    return increment(id, 1, 1, now);
}

bool GamesServiceStore::increment(const std::string& id, int steps, int stepsToUnlock, int64_t now) {
    if (!mDb || steps <= 0)
        return false;
    const std::optional<AchievementState> before = achievement(id);
    if (before && before->unlockedAt)
        return false;
    const int total = (before ? before->steps : 0) + steps;
    const bool unlocks = total >= stepsToUnlock;
    Statement upsert =
        prepare(mDb.get(), "INSERT INTO Achievements(id, steps, unlockedAt) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(id) DO UPDATE SET steps = excluded.steps, "
                           "unlockedAt = excluded.unlockedAt");
    if (!upsert)
        return false;
    bindText(upsert.get(), 1, id);
    sqlite3_bind_int(upsert.get(), 2, unlocks ? stepsToUnlock : total);
    if (unlocks)
        sqlite3_bind_int64(upsert.get(), 3, now);
    else
        sqlite3_bind_null(upsert.get(), 3);
    return stepDone(mDb.get(), upsert.get()) && unlocks;
}

std::optional<GamesServiceStore::AchievementState>
GamesServiceStore::achievement(const std::string& id) const {
    Statement select = prepare(mDb.get(), "SELECT steps, unlockedAt FROM Achievements WHERE id = ?1");
    if (!select)
        return std::nullopt;
    bindText(select.get(), 1, id);
    if (sqlite3_step(select.get()) != SQLITE_ROW)
        return std::nullopt;
    AchievementState state{id, sqlite3_column_int(select.get(), 0), std::nullopt};
    if (sqlite3_column_type(select.get(), 1) != SQLITE_NULL)
        state.unlockedAt = sqlite3_column_int64(select.get(), 1);
    return state;
}

void GamesServiceStore::submitScore(const std::string& leaderboard, const std::string& player, int64_t score,
                                    int64_t now) {
    if (!mDb || !exec("SAVEPOINT submit"))
        return;
    Statement insert = prepare(
        mDb.get(), "INSERT INTO Scores(leaderboard, player, score, submittedAt) VALUES (?1, ?2, ?3, ?4)");
    Statement prune = prepare(mDb.get(), "DELETE FROM Scores WHERE leaderboard = ?1 AND rowid NOT IN "
                                         "(SELECT rowid FROM Scores WHERE leaderboard = ?1 "
                                         "ORDER BY score DESC, submittedAt, rowid LIMIT ?2)");
    bool done = insert && prune;
    if (done) {
        bindText(insert.get(), 1, leaderboard);
        bindText(insert.get(), 2, player);
        sqlite3_bind_int64(insert.get(), 3, score);
        sqlite3_bind_int64(insert.get(), 4, now);
        bindText(prune.get(), 1, leaderboard);
        sqlite3_bind_int(prune.get(), 2, SCORES_KEPT);
        done = stepDone(mDb.get(), insert.get()) && stepDone(mDb.get(), prune.get());
    }
    exec(done ? "RELEASE submit" : "ROLLBACK TO submit; RELEASE submit");
}

std::vector<GamesServiceStore::Score> GamesServiceStore::topScores(const std::string& leaderboard,
                                                                   int count) const {
    std::vector<Score> scores;
    Statement select =
        prepare(mDb.get(), "SELECT player, score, submittedAt FROM Scores WHERE leaderboard = ?1 "
                           "ORDER BY score DESC, submittedAt, rowid LIMIT ?2");
    if (!select)
        return scores;
    bindText(select.get(), 1, leaderboard);
    sqlite3_bind_int(select.get(), 2, count);
    while (sqlite3_step(select.get()) == SQLITE_ROW)
        scores.push_back({columnText(select.get(), 0), sqlite3_column_int64(select.get(), 1),
                          sqlite3_column_int64(select.get(), 2)});
    return scores;
}
