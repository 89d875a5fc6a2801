#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The leaderboards of a quillory-server (--tournament-server HOST:PORT): scores are submitted and
// the top 20 fetched on a thread of its own, one short connection per request (hello, request,
// answer), so the game never waits on the network. Answers come back on the main thread. A server
// that cannot be reached or refuses is logged, and the request dropped.
class RemoteLeaderboards {
public:
    struct Entry {
        std::string player;
        int64_t score = 0;
    };
    // ok false: no answer (no server, refused, timed out).
    using TopCallback = std::function<void(bool ok, const std::vector<Entry>& entries)>;

    static constexpr int TIMEOUT_MS = 3000;

    // address: HOST:PORT; bankDatabase: the word database whose bank hash the hello carries.
    RemoteLeaderboards(std::string address, std::string bankDatabase);
    ~RemoteLeaderboards();
    RemoteLeaderboards(const RemoteLeaderboards&) = delete;
    RemoteLeaderboards& operator=(const RemoteLeaderboards&) = delete;

    void submit(const std::string& player, const std::string& leaderboard, int64_t score);
    void query(const std::string& player, const std::string& leaderboard, TopCallback onTop);
    // Waits until every request made so far is done (tests).
    void waitUntilIdle();
    const std::string& address() const { return mAddress; }

private:
    class Connection;
    void enqueue(std::function<void()> job);
    void run();

    std::string mAddress;
    std::string mBankDatabase;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mJobs;
    bool mBusy = false;
    bool mStopping = false;
    // Cleared when this object goes, so an answer arriving later is dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    std::thread mWorker;
};
