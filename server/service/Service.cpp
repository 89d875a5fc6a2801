#include "service/Service.h"

namespace server {

Service::Service(ServiceConfig config, Timers& timers, std::unique_ptr<MatchQueue> queue)
    : mConfig(std::move(config)), mTimers(timers),
      mQueue(queue ? std::move(queue) : std::make_unique<LocalMatchQueue>()), mRecordings(mConfig.dbPath),
      mLeaderboards(mConfig.dbPath), mLobby(mConfig, mTimers, mRecordings, *mQueue, mStats) {}

std::string Service::newPlayerId() {
    return mConfig.idPrefix() + "-p" + std::to_string(mNextPlayer++);
}

} // namespace server
