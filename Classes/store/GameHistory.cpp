/*
 * Keeps one row per finished solo game in the resume database and answers for the best score, the
 * latest games and the games still to be handed to the service. record, personalBest, recent and
 * submitPending call ensureTable before they touch the table, so none of them depends on it having
 * been made at launch. The three that read share select(), which turns rows into Game values. A
 * row starts with submitted 0, and submitPending turns it to 1 after the game was handed over.
 */
#include "store/GameHistory.h"

#include "engine/Log.h"

#include <sqlite3.h>

namespace {

constexpr const char* CREATE =
    "CREATE TABLE IF NOT EXISTS GameHistory(id INTEGER PRIMARY KEY, mode INTEGER NOT NULL, "
    "total_score INTEGER NOT NULL, level INTEGER NOT NULL, finished_at INTEGER NOT NULL, "
    "submitted INTEGER NOT NULL DEFAULT 0)";
// The order is a contract with select(), which reads by position: 0 is id, 5 is submitted. A
// column added here needs its place there as well.
constexpr const char* COLUMNS = "id, mode, total_score, level, finished_at, submitted";

// Rows read before a failure are still returned and the failure is only logged, so callers see a
// shorter or empty list rather than an error.
std::vector<GameHistory::Game> select(DatabaseHelper& db, const std::string& sql,
                                      const std::vector<sql::Value>& params) {
    std::vector<GameHistory::Game> games;
    sql::Connection& connection = db.connection(DatabaseHelper::RESUME_DB);
    sql::Statement statement = connection.prepare(sql);
    statement.bindAll(params);
    int result = SQLITE_ROW;
    while ((result = statement.step()) == SQLITE_ROW) {
        games.push_back({statement.columnInteger(0),
                         static_cast<GameData::GameMode>(statement.columnInteger(1)),
                         statement.columnInteger(2), static_cast<int>(statement.columnInteger(3)),
                         statement.columnInteger(4), statement.columnInteger(5) != 0});
    }
    if (result != SQLITE_DONE) {
        engine::log("Game history: \"%s\" failed: %s", sql.c_str(), connection.errorMessage().c_str());
    }
    return games;
}

} // namespace

bool GameHistory::ensureTable(DatabaseHelper& db) {
    sql::Connection& connection = db.connection(DatabaseHelper::RESUME_DB);
    if (connection.exec(CREATE) != SQLITE_OK) {
        engine::log("Game history: the table cannot be made now: %s", connection.errorMessage().c_str());
        return false;
    }
    return true;
}

bool GameHistory::record(DatabaseHelper& db, const GameData& game, int64_t now) {
    if (game.getMode() == GameData::VERSUS_MODE) {
        return true; // a versus game is not kept: its scores go with the tournament
    }
    if (!ensureTable(db)) {
        return false;
    }
    sql::Connection& connection = db.connection(DatabaseHelper::RESUME_DB);
    // id and submitted are left out: SQLite assigns the INTEGER PRIMARY KEY, and the default 0
    // marks the game as pending.
    const int result = connection.run(
        "INSERT INTO GameHistory(mode, total_score, level, finished_at) VALUES (?, ?, ?, ?)",
        {int64_t{game.getMode()}, int64_t{game.getTotalScoreInt()}, int64_t{game.getLevel()}, now});
    if (result != SQLITE_OK) {
        engine::log("Game history: the finished game was not recorded: %s",
                    connection.errorMessage().c_str());
        return false;
    }
    return true;
}

std::optional<int64_t> GameHistory::personalBest(DatabaseHelper& db, GameData::GameMode mode) {
    if (!ensureTable(db)) {
        return std::nullopt;
    }
    // Equal scores go to the lower id. A failed query gives an empty list too, and so reads as no
    // best yet.
    const std::vector<Game> best =
        select(db,
               std::string("SELECT ") + COLUMNS +
                   " FROM GameHistory WHERE mode = ? ORDER BY total_score DESC, id LIMIT 1",
               {int64_t{mode}});
    if (best.empty()) {
        return std::nullopt;
    }
    return best.front().totalScore;
}

std::vector<GameHistory::Game> GameHistory::recent(DatabaseHelper& db, int count) {
    if (!ensureTable(db)) {
        return {};
    }
    return select(db, std::string("SELECT ") + COLUMNS + " FROM GameHistory ORDER BY id DESC LIMIT ?",
                  {int64_t{count}});
}

int GameHistory::submitPending(DatabaseHelper& db, const Submit& submit) {
    int handed = 0;
    if (!ensureTable(db)) {
        return handed;
    }
    // select() has read the whole list before the first pass, so the updates below do not disturb
    // a running query.
    for (const Game& game :
         select(db, std::string("SELECT ") + COLUMNS + " FROM GameHistory WHERE submitted = 0 ORDER BY id",
                {})) {
        submit(game);
        // Counted before the mark is written, so a game whose update fails is still part of the
        // returned number.
        ++handed;
        sql::Connection& connection = db.connection(DatabaseHelper::RESUME_DB);
        if (connection.run("UPDATE GameHistory SET submitted = 1 WHERE id = ?", {game.id}) != SQLITE_OK) {
            // Handed over twice at worst: a best score is kept once by the service.
            engine::log("Game history: game %lld not marked as submitted: %s",
                        static_cast<long long>(game.id), connection.errorMessage().c_str());
        }
    }
    return handed;
}
