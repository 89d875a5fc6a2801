#include "FrameLoop.h"

#include "FrameStats.h"
#include "engine/Director.h"
#include "engine/View.h"

#include <algorithm>

namespace engine::detail {

RealTimeFrames::RealTimeFrames() : mLast(std::chrono::steady_clock::now()) {}

bool RealTimeFrames::runFrame(Director& director, View& view) {
    using Clock = std::chrono::steady_clock;
    const auto frameStart = Clock::now();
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
    const double interval = director.isAnimating() ? director.getAnimationInterval() : 0.1;
    const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
    if (spent < interval) {
        view.waitForEvents(interval - spent);
    }
    return true;
}

} // namespace engine::detail
