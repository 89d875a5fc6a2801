#pragma once

#include <string>
#include <vector>

namespace engine {
class AnimationManager;
}

// The layout's school-bus timelines: the bus drives in ("bus_timeline"), then the star over the
// chosen tile plays ("star1" .. "star7"), then the layout returns to "default".
class BusTimelines {
public:
    void setAnimationManager(engine::AnimationManager* manager) { mManager = manager; }
    // Queues the star of tile index (0 .. 6) behind the bus and starts the bus.
    void runForTile(int tileIndex);
    // The manager's report that a timeline ended.
    void completedAnimationSequenceNamed(const char* name);
    bool isRunning() const { return !mQueue.empty(); }
    const std::vector<std::string>& getQueue() const { return mQueue; }

private:
    engine::AnimationManager* mManager = nullptr; // lives on the layout's root
    std::vector<std::string> mQueue;
};
