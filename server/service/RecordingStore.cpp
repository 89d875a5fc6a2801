/*
 * Keeps finished games twice: in a memory pool that pick draws from, and in SQLite tables that
 * fill the pool again at the next start. The constructor creates the tables and loads the pool.
 * After that save updates the pool at once and posts the disk write to the worker, so neither
 * saving nor picking waits for the database.
 */
#include "service/RecordingStore.h"

#include "service/Log.h"
#include "service/SqlStatement.h"

#include <sqlite3.h>

namespace server {

namespace {

// Run at every start, hence IF NOT EXISTS throughout. The index serves both the loading of one
// game's events and the removal of old ones.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS Recording ("
    " Id INTEGER PRIMARY KEY, PlayerName TEXT NOT NULL, FinalScore INTEGER NOT NULL,"
    " Forfeited INTEGER NOT NULL, SavedAt INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS RecordingEvent ("
    " RecordingId INTEGER NOT NULL REFERENCES Recording(Id), AtMs INTEGER NOT NULL,"
    " Kind INTEGER NOT NULL, Value INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS RecordingEventById ON RecordingEvent (RecordingId);";

// One transaction covers the game, its events and the removal of old games, so a failed step
// leaves no game with half its events.
bool saveGame(sqlite3* db, const Recording& game, int64_t keep) {
    if (!StoreWorker::exec(db, "BEGIN", "recordings")) {
        return false;
    }
    SqlStatement insert(db, "INSERT INTO Recording (PlayerName, FinalScore, Forfeited, SavedAt) "
                            "VALUES (?, ?, ?, strftime('%s','now'))");
    bool ok = insert.bind(1, game.playerName)
                  .bind(2, game.finalScore)
                  .bind(3, int64_t(game.forfeited ? 1 : 0))
                  .step() == SQLITE_DONE;
    // Id is an INTEGER PRIMARY KEY and so the rowid itself. It is read before the event inserts,
    // which change the last rowid.
    const int64_t id = sqlite3_last_insert_rowid(db);
    SqlStatement event(db, "INSERT INTO RecordingEvent (RecordingId, AtMs, Kind, Value) VALUES (?, ?, ?, ?)");
    for (const Recording::Event& e : game.events) {
        if (!ok) {
            break;
        }
        event.bind(1, id).bind(2, e.at.count()).bind(3, static_cast<int64_t>(e.kind)).bind(4, e.value);
        ok = event.step() == SQLITE_DONE;
        // SQLite accepts new bindings on a stepped statement only after a reset.
        event.reset();
    }
    // The oldest games beyond the ones to keep go.
    if (ok && keep > 0 && id > keep) {
        // With keep 100 and id 250, games up to 150 go and 151 to 250 stay. Events go first, while
        // the games they refer to still exist. A keep of zero or less removes nothing.
        SqlStatement oldEvents(db, "DELETE FROM RecordingEvent WHERE RecordingId <= ?");
        SqlStatement oldGames(db, "DELETE FROM Recording WHERE Id <= ?");
        ok = oldEvents.bind(1, id - keep).step() == SQLITE_DONE &&
             oldGames.bind(1, id - keep).step() == SQLITE_DONE;
    }
    StoreWorker::exec(db, ok ? "COMMIT" : "ROLLBACK", "recordings");
    return ok;
}

std::vector<Recording> loadNewest(sqlite3* db, size_t count, uint32_t maxScore) {
    std::vector<Recording> games;
    SqlStatement heads(
        db, "SELECT Id, PlayerName, FinalScore FROM Recording WHERE Forfeited = 0 AND FinalScore <= ? "
            "ORDER BY Id DESC LIMIT ?");
    heads.bind(1, maxScore).bind(2, static_cast<int64_t>(count));
    // The rowid settles ties: events with the same AtMs come back in the order they were inserted.
    SqlStatement events(
        db, "SELECT AtMs, Kind, Value FROM RecordingEvent WHERE RecordingId = ? ORDER BY AtMs, rowid");
    while (heads.step() == SQLITE_ROW) {
        Recording game;
        game.playerName = heads.text(1);
        game.finalScore = static_cast<uint32_t>(heads.integer(2));
        // The tables have no column for this flag, so it is set for every loaded game.
        game.complete = true;
        events.bind(1, heads.integer(0));
        while (events.step() == SQLITE_ROW) {
            game.events.push_back({std::chrono::milliseconds(events.integer(0)),
                                   static_cast<Recording::Kind>(events.integer(1)), events.integer(2)});
        }
        events.reset();
        games.push_back(std::move(game));
    }
    return games;
}

} // namespace

RecordingStore::RecordingStore(StoreWorker& worker, int64_t keep, uint32_t maxScore)
    : mWorker(worker), mKeep(keep), mMaxScore(maxScore) {
    // Rows arrive newest first, so push_back gives the order that save keeps with push_front. If
    // the schema fails, the pool stays empty and pick falls back to the built-in game.
    mWorker.call([this](sqlite3* db) {
        if (StoreWorker::exec(db, SCHEMA, "recordings")) {
            for (Recording& game : loadNewest(db, POOL_SIZE, mMaxScore)) {
                mPool.push_back(std::move(game));
            }
        }
    });
}

bool RecordingStore::save(const Recording& game) {
    if (game.events.empty()) {
        return false;
    }
    // Forfeited games go to disk but not into the pool, matching the filter in loadNewest.
    if (!game.forfeited) {
        mPool.push_front(game);
        if (mPool.size() > POOL_SIZE) {
            mPool.pop_back();
        }
    }
    const int64_t keep = mKeep;
    // The work may run after save has returned, so it holds its own copies of game and keep.
    if (!mWorker.post([game, keep](sqlite3* db) { saveGame(db, game, keep); })) {
        // The old count is tested, so the 1st, 1001st and 2001st dropped games are logged, while
        // the message shows the count with the current one included.
        if (mDropped++ % 1000 == 0) {
            Log::write(LogLevel::WARN, "recordings: the disk is behind; " + std::to_string(mDropped) +
                                           " games not written so far");
        }
    }
    // True means the game was accepted; its disk write may still be queued or may have been
    // dropped.
    return true;
}

int64_t RecordingStore::count() {
    int64_t rows = 0;
    mWorker.call([&](sqlite3* db) {
        SqlStatement query(db, "SELECT count(*) FROM Recording");
        rows = query.step() == SQLITE_ROW ? query.integer(0) : 0;
    });
    return rows;
}

Recording RecordingStore::pick(std::mt19937_64& random) const {
    if (mPool.empty()) {
        return builtIn();
    }
    // Both bounds are inclusive, hence size - 1, which the check for an empty pool keeps from
    // wrapping. The caller gets a copy, unaffected by later changes to the pool.
    return mPool[std::uniform_int_distribution<size_t>(0, mPool.size() - 1)(random)];
}

Recording RecordingStore::builtIn() {
    // A steady player: a word every few seconds, a strike at 47 s and one at 96 s.
    Recording game;
    game.playerName = "House";
    const int scores[] = {25, 100, 175, 375, 400, 475, 675, 750, 1250, 1275, 1350, 1550, 1625, 2125};
    int second = 6;
    for (int score : scores) {
        // Each score is both an update for the other players and a report to the tournament, at
        // the same second.
        game.events.push_back({std::chrono::seconds(second), Recording::Kind::SCORE_UPDATE, score});
        game.events.push_back({std::chrono::seconds(second), Recording::Kind::SCORE_REPORT, score});
        second += 7;
        // Steps of 7 from 6 reach 48 after the sixth score and 97 after the thirteenth. The strike
        // falls one second before the next score, so the events stay in time order.
        if (second == 48 || second == 97) {
            game.events.push_back(
                {std::chrono::seconds(second - 1), Recording::Kind::STRIKE_UPDATE, second == 48 ? 1 : 2});
        }
    }
    game.finalScore = static_cast<uint32_t>(scores[std::size(scores) - 1]);
    return game;
}

} // namespace server
