/*
 * Chains layout timelines: an end reported while names are queued starts the following one.
 */
#include "powerups/BusTimelines.h"

#include "engine/AnimationManager.h"

void BusTimelines::runForTile(int tileIndex) {
    mQueue.push_back("star" + std::to_string(tileIndex + 1));
    mQueue.emplace_back("bus_timeline");
    if (mManager)
        mManager->runAnimationsForSequenceNamed("bus_timeline");
    else
        mQueue.clear(); // nothing will report an end
}

void BusTimelines::completedAnimationSequenceNamed(const char* /*name*/) {
    if (mQueue.empty() || !mManager)
        return;
    // Tile 2 queues star3, bus_timeline: the first end pops the bus and plays star3, the second
    // plays default.
    mQueue.pop_back();
    mManager->runAnimationsForSequenceNamed(mQueue.empty() ? "default" : mQueue.front());
}
