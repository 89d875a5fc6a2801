/*
 * Runs a repeating one-second tick on the owner's scheduler, but only while the screen is
 * playable. A start() that comes too early is remembered in mStartPending and carried out by
 * setPlayable(true); stop() cancels it.
 */
#include "play/LevelClock.h"

#include "engine/Node.h"

namespace {
constexpr const char* TICK_KEY = "levelClock";
constexpr float TICK_SECONDS = 1.0f;
} // namespace

void LevelClock::attach(engine::Node* owner, Tick tick) {
    mOwner = owner;
    mTick = std::move(tick);
}

void LevelClock::start() {
    if (mPlayable)
        schedule();
    else
        mStartPending = true;
}

void LevelClock::stop() {
    mStartPending = false;
    if (mOwner)
        mOwner->unschedule(TICK_KEY);
}

void LevelClock::setPlayable(bool playable) {
    mPlayable = playable;
    if (!playable) {
        if (isRunning()) {
            stop();
            // Set after stop(), which clears the flag; in the other order a paused clock would not
            // resume.
            mStartPending = true;
        }
        return;
    }
    if (mStartPending)
        schedule();
}

bool LevelClock::isRunning() const {
    return mOwner && mOwner->isScheduled(TICK_KEY);
}

void LevelClock::schedule() {
    mStartPending = false;
    if (!mOwner || !mTick)
        return;
    // Scheduling a running key again only changes its timing: the next tick stays a second away.
    if (!isRunning())
        mOwner->schedule(mTick, TICK_SECONDS, TICK_KEY);
}
