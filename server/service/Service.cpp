/*
 * Builds the service's parts in dependency order and numbers its players. One store worker serves
 * the recordings and the default leaderboards, and a queue or leaderboard passed in replaces the
 * local one.
 */
#include "service/Service.h"

#include "service/LeaderboardStore.h"

namespace server {

namespace {

std::vector<std::string> boardNames(const ServiceConfig& config) {
    std::vector<std::string> names;
    for (const auto& [name, maximum] : config.leaderboards) {
        names.push_back(name);
    }
    return names;
}

} // namespace

// config is moved from first, so the later initializers read mConfig.
Service::Service(ServiceConfig config, Timers& timers, std::unique_ptr<MatchQueue> queue,
                 std::unique_ptr<Leaderboards> leaderboards)
    : mConfig(std::move(config)), mTimers(timers),
      mQueue(queue ? std::move(queue) : std::make_unique<LocalMatchQueue>()), mWorker(mConfig.dbPath),
      mRecordings(mWorker, mConfig.keepRecordings, mConfig.scoreBounds.maxGame),
      mLeaderboards(leaderboards ? std::move(leaderboards)
                                 : std::make_unique<LeaderboardStore>(mWorker, boardNames(mConfig))),
      mLobby(mConfig, mTimers, mRecordings, *mQueue, mStats) {}

// With the default config the ids run s1-p1, s1-p2; a boot tag b7 gives s1-b7-p1.
std::string Service::newPlayerId() {
    return mConfig.idPrefix() + "-p" + std::to_string(mNextPlayer++);
}

} // namespace server
