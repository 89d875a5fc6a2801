#include "FrameLoop.h"

#include "FrameStats.h"
#include "engine/Director.h"
#include "engine/View.h"

#include <algorithm>

namespace engine::detail {

namespace {

// The longest a window waits with nothing to do before it looks again: a guard for work that
// arrives without waking it; two looks a second cost nothing.
constexpr double LONGEST_IDLE_WAIT = 0.5;
// Frame intervals per frame drawn while only endless motion moves.
constexpr double AMBIENT_FRAMES = 2;

} // namespace

RealTimeFrames::RealTimeFrames() : mLast(std::chrono::steady_clock::now()) {}

bool RealTimeFrames::runFrame(Director& director, View& view) {
    using Clock = std::chrono::steady_clock;
    auto frameStart = Clock::now();
    const double interval = director.getAnimationInterval();
    if (mIdle && director.isAnimating()) {
        // Nothing moved during the wait, so only timers care how long it was: they are brought up
        // to date before the events, whose actions start from the next frame's short step.
        const double waited = std::chrono::duration<double>(frameStart - mLast).count();
        if (waited > interval) {
            director.mainLoop(float(waited - interval));
            mLast = frameStart -
                    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            if (director.needsRedraw()) {
                director.drawScene();
            }
        }
    }
    if (!view.pollEvents()) {
        return false;
    }
    const double dt = std::min(0.25, std::chrono::duration<double>(frameStart - mLast).count());
    mLast = frameStart;
    bool drawn = false;
    if (director.isAnimating()) {
        director.mainLoop(float(dt));
        if (director.needsRedraw()) {
            director.drawScene();
            drawn = true;
        }
        FrameStats::getInstance().recordFrame(frameStart, drawn);
    }
    const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
    // With nothing moving the window sleeps until an event or the next timer instead of
    // drawing nothing sixty times a second.
    const double idle = director.isAnimating() ? director.secondsUntilBusy() : 0.1;
    mIdle = director.isAnimating() && idle > interval;
    // When only endless motion moves (a pulse, a flash), every other frame is left out: such slow
    // ambient motion looks the same at half the rate, and a screen at rest costs half as much.
    // A timer due sooner, or any event, still ends the wait.
    double frame = interval;
    if (!mIdle && director.isAnimating()) {
        const double ambient = director.secondsUntilBusyButEndless();
        if (ambient > 0) {
            frame = std::min(AMBIENT_FRAMES * interval, std::max(interval, ambient));
        }
    }
    const double wait = mIdle ? std::min(idle, LONGEST_IDLE_WAIT) : std::max(frame, idle) - spent;
    if (wait > 0) {
        view.waitForEvents(wait);
    }
    return true;
}

} // namespace engine::detail
