#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TournamentLoop;

// The leaderboards of a quillory-server (--tournament-server HOST:PORT): scores are submitted and
// the top 20 fetched over the tournament client's own link and session (TcpTournamentLink,
// ServerSession: the same hello), one short connection per request, on a network thread of its
// own, so the game never waits on the network. Answers come back on the main thread. A server
// that cannot be reached, refuses or does not answer in time is logged, and the request dropped.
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
    class Request;
    void start(std::shared_ptr<Request> request);
    void finished(uint64_t id);

    std::string mAddress;
    std::string mBankDatabase;
    std::unique_ptr<TournamentLoop> mLoop;
    // On the loop: the requests under way, by number.
    std::map<uint64_t, std::shared_ptr<Request>> mRequests;
    uint64_t mNextRequest = 1;
    std::mutex mMutex;
    std::condition_variable mIdle;
    int mOutstanding = 0;
    // Cleared when this object goes, so an answer arriving later is dropped.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
