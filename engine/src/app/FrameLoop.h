#pragma once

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

} // namespace engine::detail
