#include "service/StoreWorker.h"

#include "service/Log.h"

#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>

namespace server {

StoreWorker::StoreWorker(const std::string& path, size_t capacity) : mCapacity(capacity) {
    if (sqlite3_open_v2(path.c_str(), &mDb,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        // A file that opens may still be unwritable: find out now, not at the first game.
        sqlite3_exec(
            mDb, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS StoreCheck (X); DROP TABLE StoreCheck;",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        mError = mDb != nullptr ? sqlite3_errmsg(mDb) : "out of memory";
        sqlite3_close_v2(mDb);
        mDb = nullptr;
        return;
    }
    sqlite3_busy_timeout(mDb, 1000);
    mInline = path == ":memory:";
    if (!mInline) {
        // In WAL mode a commit is safe against a crash of the process without waiting for the disk.
        sqlite3_exec(mDb, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        mThread = std::thread([this] { run(); });
    }
}

StoreWorker::~StoreWorker() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_one();
    if (mThread.joinable()) {
        mThread.join();
    }
    sqlite3_close_v2(mDb);
}

bool StoreWorker::post(Job job) {
    if (mDb == nullptr) {
        return false;
    }
    if (mInline) {
        job(mDb);
        return true;
    }
    {
        std::lock_guard lock(mMutex);
        if (mJobs.size() >= mCapacity) {
            return false;
        }
        mJobs.push_back(std::move(job));
        ++mPosted;
    }
    mWake.notify_one();
    return true;
}

void StoreWorker::call(const Job& job) {
    if (mDb == nullptr) {
        return;
    }
    if (mInline) {
        job(mDb);
        return;
    }
    std::unique_lock lock(mMutex);
    mJobs.push_back(job);
    const uint64_t mine = ++mPosted;
    mWake.notify_one();
    mDone.wait(lock, [&] { return mFinished >= mine; });
}

size_t StoreWorker::queued() const {
    std::lock_guard lock(mMutex);
    return mJobs.size();
}

void StoreWorker::run() {
    // The disk waits; the relay does not. Below the service's thread wherever the two share a core
    // (a real-time service thread always comes first; an ordinary one wins the scheduler's favour).
#ifndef __EMSCRIPTEN__ // the browser build has no threads (its service keeps :memory: stores inline)
    sched_param normal{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &normal);
#endif
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [&] { return mStopping || !mJobs.empty(); });
        if (mJobs.empty()) {
            return; // stopping, and everything queued has run
        }
        Job job = std::move(mJobs.front());
        mJobs.pop_front();
        lock.unlock();
        job(mDb);
        lock.lock();
        ++mFinished;
        mDone.notify_all();
    }
}

bool StoreWorker::exec(sqlite3* db, const char* sql, const char* what) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::write(LogLevel::ERROR, std::string(what) + ": " + (message ? message : "error"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

} // namespace server
