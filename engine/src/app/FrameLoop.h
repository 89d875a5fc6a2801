#pragma once

#include <atomic>
#include <chrono>

namespace engine {
class Director;
class View;
} // namespace engine

namespace engine::detail {

// One real-time frame in a window: events, the frame's time since the last one, drawing when
// something changed, then a wait until the next frame is due or, when nothing moves, until an
// event arrives or a timer is due.
// False once the window was closed.
class RealTimeFrames {
public:
    RealTimeFrames();
    bool runFrame(Director& director, View& view);

private:
    std::chrono::steady_clock::time_point mLast;
    bool mIdle = false; // the last wait was for an event or a timer, nothing moving
};

// Whether a window can be opened at all (a display, or a page to draw in).
bool displayReachable();

// A window's frames until the game ends, the window closes or stop is set. In a browser the
// frames belong to the page: this hands them to it and never returns.
int runWindowLoop(Director& director, View& view, const std::atomic<bool>& stop);

} // namespace engine::detail
