#include "service/RecordingStore.h"

#include "service/Log.h"

#include <sqlite3.h>

namespace server {

namespace {

constexpr const char* SCHEMA =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS Recording ("
    " Id INTEGER PRIMARY KEY, PlayerName TEXT NOT NULL, FinalScore INTEGER NOT NULL,"
    " Forfeited INTEGER NOT NULL, SavedAt INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS RecordingEvent ("
    " RecordingId INTEGER NOT NULL REFERENCES Recording(Id), AtMs INTEGER NOT NULL,"
    " Kind INTEGER NOT NULL, Value INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS RecordingEventById ON RecordingEvent (RecordingId);";

// Statements with bound parameters, finalized on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (db != nullptr && sqlite3_prepare_v2(db, sql, -1, &mStatement, nullptr) != SQLITE_OK) {
            Log::write(LogLevel::ERROR, std::string("recordings: ") + sqlite3_errmsg(db));
            mStatement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(mStatement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return mStatement != nullptr; }
    Statement& bind(int index, int64_t value) {
        sqlite3_bind_int64(mStatement, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& value) {
        sqlite3_bind_text(mStatement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return ok() ? sqlite3_step(mStatement) : SQLITE_ERROR; }
    void reset() { sqlite3_reset(mStatement); }
    int64_t integer(int column) const { return sqlite3_column_int64(mStatement, column); }
    std::string text(int column) const {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column));
        return value != nullptr ? value : "";
    }

private:
    sqlite3_stmt* mStatement = nullptr;
};

} // namespace

RecordingStore::RecordingStore(const std::string& path) {
    if (!open(path)) {
        Log::write(LogLevel::WARN, "recordings: cannot use " + path + "; games are kept in memory only");
        sqlite3_close_v2(mDb);
        mDb = nullptr;
        open(":memory:");
    }
}

RecordingStore::~RecordingStore() {
    sqlite3_close_v2(mDb);
}

bool RecordingStore::open(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(mDb, 1000);
    return exec(SCHEMA);
}

bool RecordingStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::write(LogLevel::ERROR, std::string("recordings: ") + (message ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool RecordingStore::save(const Recording& game) {
    if (game.events.empty() || mDb == nullptr) {
        return false;
    }
    if (!exec("BEGIN")) {
        return false;
    }
    Statement insert(mDb, "INSERT INTO Recording (PlayerName, FinalScore, Forfeited, SavedAt) "
                          "VALUES (?, ?, ?, strftime('%s','now'))");
    bool ok =
        insert.bind(1, game.playerName).bind(2, game.finalScore).bind(3, game.forfeited ? 1 : 0).step() ==
        SQLITE_DONE;
    const int64_t id = sqlite3_last_insert_rowid(mDb);
    Statement event(mDb, "INSERT INTO RecordingEvent (RecordingId, AtMs, Kind, Value) VALUES (?, ?, ?, ?)");
    for (const Recording::Event& e : game.events) {
        if (!ok) {
            break;
        }
        event.bind(1, id).bind(2, e.at.count()).bind(3, static_cast<int64_t>(e.kind)).bind(4, e.value);
        ok = event.step() == SQLITE_DONE;
        event.reset();
    }
    exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

int64_t RecordingStore::count() {
    Statement query(mDb, "SELECT count(*) FROM Recording");
    return query.step() == SQLITE_ROW ? query.integer(0) : 0;
}

Recording RecordingStore::pick(std::mt19937_64& random) {
    Statement count(mDb, "SELECT count(*) FROM Recording WHERE Forfeited = 0");
    const int64_t playable = count.step() == SQLITE_ROW ? count.integer(0) : 0;
    if (playable == 0) {
        return builtIn();
    }
    const int64_t offset = std::uniform_int_distribution<int64_t>(0, playable - 1)(random);
    Statement choose(mDb, "SELECT Id FROM Recording WHERE Forfeited = 0 ORDER BY Id LIMIT 1 OFFSET ?");
    if (choose.bind(1, offset).step() != SQLITE_ROW) {
        return builtIn();
    }
    return load(choose.integer(0));
}

Recording RecordingStore::load(int64_t id) {
    Recording game;
    Statement head(mDb, "SELECT PlayerName, FinalScore, Forfeited FROM Recording WHERE Id = ?");
    if (head.bind(1, id).step() != SQLITE_ROW) {
        return builtIn();
    }
    game.playerName = head.text(0);
    game.finalScore = static_cast<uint32_t>(head.integer(1));
    game.forfeited = head.integer(2) != 0;
    Statement events(
        mDb, "SELECT AtMs, Kind, Value FROM RecordingEvent WHERE RecordingId = ? ORDER BY AtMs, rowid");
    events.bind(1, id);
    while (events.step() == SQLITE_ROW) {
        game.events.push_back({std::chrono::milliseconds(events.integer(0)),
                               static_cast<Recording::Kind>(events.integer(1)), events.integer(2)});
    }
    return game;
}

Recording RecordingStore::builtIn() {
    // A steady player: a word every few seconds, a strike at 47 s and one at 96 s.
    Recording game;
    game.playerName = "House";
    const int scores[] = {25, 100, 175, 375, 400, 475, 675, 750, 1250, 1275, 1350, 1550, 1625, 2125};
    int second = 6;
    for (int score : scores) {
        game.events.push_back({std::chrono::seconds(second), Recording::Kind::SCORE_UPDATE, score});
        game.events.push_back({std::chrono::seconds(second), Recording::Kind::SCORE_REPORT, score});
        second += 7;
        if (second == 48 || second == 97) {
            game.events.push_back(
                {std::chrono::seconds(second - 1), Recording::Kind::STRIKE_UPDATE, second == 48 ? 1 : 2});
        }
    }
    game.finalScore = static_cast<uint32_t>(scores[std::size(scores) - 1]);
    return game;
}

} // namespace server
