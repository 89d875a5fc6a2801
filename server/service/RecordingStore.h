#pragma once

#include "service/Recording.h"
#include "service/StoreWorker.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>

namespace server {

// Finished games kept for bots to replay. The most recent ones stay in memory, so a bot is picked
// without touching the disk; every game is written to SQLite by the store worker, which keeps the
// newest `keep` and removes older ones. Before any game is stored a built-in recording serves.
class RecordingStore {
public:
    // Games kept in memory for the bots to choose from.
    static constexpr size_t POOL_SIZE = 256;

    // maxScore: stored games above it (from before scores were checked) are not replayed.
    RecordingStore(StoreWorker& worker, int64_t keep, uint32_t maxScore);
    RecordingStore(const RecordingStore&) = delete;
    RecordingStore& operator=(const RecordingStore&) = delete;

    // Keeps a game; games with no events are not worth replaying and are skipped.
    bool save(const Recording& game);
    // A kept game of a player who did not forfeit, chosen at random; the built-in one when there
    // is none.
    Recording pick(std::mt19937_64& random) const;
    // Rows on disk, once what is queued is written (tests).
    int64_t count();
    static Recording builtIn();

private:
    StoreWorker& mWorker;
    int64_t mKeep;
    uint32_t mMaxScore;
    std::deque<Recording> mPool; // newest first
    uint64_t mDropped = 0;
};

} // namespace server
