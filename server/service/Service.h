#pragma once

#include "service/Leaderboards.h"
#include "service/Lobby.h"
#include "service/MatchQueue.h"
#include "service/RecordingStore.h"
#include "service/ServiceConfig.h"
#include "service/ServiceStats.h"
#include "service/StoreWorker.h"
#include "service/Timers.h"

#include <memory>
#include <string>

namespace server {

// The tournament service without its transport: the lobby with its tournaments and bots, the
// recordings and leaderboards, and the ids it hands out. quillory-server puts sockets in front of
// it; the game's embedded service puts an in-memory link. Everything runs on the thread that runs
// the timers.
class Service {
public:
    // queue: the shared queue of a scaled-out service; by default this process's own. leaderboards:
    // those shared by a scaled-out service; by default in the SQLite file.
    Service(ServiceConfig config, Timers& timers, std::unique_ptr<MatchQueue> queue = nullptr,
            std::unique_ptr<Leaderboards> leaderboards = nullptr);

    const ServiceConfig& config() const { return mConfig; }
    Timers& timers() { return mTimers; }
    Lobby& lobby() { return mLobby; }
    RecordingStore& recordings() { return mRecordings; }
    Leaderboards& leaderboards() { return *mLeaderboards; }
    // False (error() says why) when the database cannot be opened and written.
    bool storesOk() const { return mWorker.ok(); }
    const std::string& storeError() const { return mWorker.error(); }

    ServiceStats& stats() { return mStats; }

    std::string newPlayerId();
    // Ends every tournament (the server stops).
    void stop() { mLobby.stopAll(); }
    // While draining, hellos and new searches are refused with SHUTTING_DOWN; running
    // tournaments play on.
    void setDraining(bool draining) { mDraining = draining; }
    bool draining() const { return mDraining; }

private:
    ServiceConfig mConfig;
    Timers& mTimers;
    std::unique_ptr<MatchQueue> mQueue;
    StoreWorker mWorker;
    RecordingStore mRecordings;
    std::unique_ptr<Leaderboards> mLeaderboards;
    Lobby mLobby;
    ServiceStats mStats;
    uint64_t mNextPlayer = 1;
    bool mDraining = false;
};

} // namespace server
