#pragma once

#include "service/Recording.h"

#include <cstdint>
#include <random>
#include <string>

struct sqlite3;

namespace server {

// Finished games kept for bots to replay, in SQLite. Before any game is stored a built-in recording
// serves. A store whose file cannot be opened keeps working in memory, and says so once.
class RecordingStore {
public:
    explicit RecordingStore(const std::string& path);
    ~RecordingStore();
    RecordingStore(const RecordingStore&) = delete;
    RecordingStore& operator=(const RecordingStore&) = delete;

    // Keeps a game; games with no events are not worth replaying and are skipped.
    bool save(const Recording& game);
    // A stored game of a player who did not forfeit, chosen at random; the built-in one when
    // there is none.
    Recording pick(std::mt19937_64& random);
    int64_t count();
    static Recording builtIn();

private:
    bool open(const std::string& path);
    bool exec(const char* sql);
    Recording load(int64_t id);

    sqlite3* mDb = nullptr;
};

} // namespace server
