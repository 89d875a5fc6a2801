#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The level clock: while it runs, it ticks once a second on its owner's scheduler. A start asked
// for before the screen is playable (during the page turn into it) waits until the screen is, so
// the player never loses time to a transition.
class LevelClock {
public:
    using Tick = std::function<void(float)>;

    // owner outlives the clock (the clock is one of its members).
    void attach(engine::Node* owner, Tick tick);
    void start();
    void stop();
    void setPlayable(bool playable);

    bool isRunning() const;
    bool isStartPending() const { return mStartPending; }

private:
    void schedule();

    engine::Node* mOwner = nullptr;
    Tick mTick;
    bool mPlayable = false;
    bool mStartPending = false;
};
