#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

// The service's disk work, off the service's thread: one SQLite connection and one thread that
// runs the jobs posted to it in order. The queue is bounded, so a disk that cannot keep up costs
// stored games, never the relay's time.
class StoreWorker {
public:
    using Job = std::function<void(sqlite3*)>;

    // Opens (creating) path; ok() tells whether it opened. ":memory:" keeps everything in memory and
    // runs each job at once on the caller's thread: no disk, no thread (the game's own service).
    explicit StoreWorker(const std::string& path, size_t capacity = 10000);
    // Runs what is queued, then stops.
    ~StoreWorker();
    StoreWorker(const StoreWorker&) = delete;
    StoreWorker& operator=(const StoreWorker&) = delete;

    bool ok() const { return mDb != nullptr; }
    const std::string& error() const { return mError; }
    // False when the queue is full (the job is dropped; the caller logs).
    bool post(Job job);
    // Runs job on the worker and waits for it: for start-up and tests only.
    void call(const Job& job);
    size_t queued() const;

    // Runs sql (no rows), logging a failure under what; true on success.
    static bool exec(sqlite3* db, const char* sql, const char* what);

private:
    void run();

    sqlite3* mDb = nullptr;
    std::string mError;
    size_t mCapacity;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::deque<Job> mJobs;
    uint64_t mPosted = 0;
    uint64_t mFinished = 0;
    bool mStopping = false;
    bool mInline = false;
    std::thread mThread;
};

} // namespace server
