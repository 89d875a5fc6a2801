#include "app/FrameLoop.h"

#include "engine/Director.h"

#include <cstdlib>

namespace engine::detail {

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

// A window needs an X or Wayland display unless SDL was pointed at another video driver.
bool displayReachable() {
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER");
}

// Real time, events every frame, a frame drawn only when something changed.
int runWindowLoop(Director& director, View& view, const std::atomic<bool>& stop) {
    RealTimeFrames frames;
    while (!director.isEnding() && !stop && frames.runFrame(director, view)) {
    }
    return 0;
}

} // namespace engine::detail
