#include "app/FrameLoop.h"

#include "core/EngineInternal.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include <emscripten/emscripten.h>

#include <chrono>

namespace engine::detail {

namespace {

struct PageFrames {
    Director* director = nullptr;
    View* view = nullptr;
    const std::atomic<bool>* stop = nullptr;
    RealTimeFrames frames;
    bool hidden = false;
};

PageFrames* gPage = nullptr;

// A frame that spent less than this may decode a picture named ahead, when nothing moves.
constexpr double IDLE_FRAME_SECONDS = 0.004;

// One animation frame of the page: the same step as a window's frame, with no wait after it.
// A page has no decoder threads: with nothing moving, a frame that had time to spare decodes one
// of the pictures the screen named ahead, so the next screen's first frame finds them ready.
void runPageFrame(void* state) {
    auto* page = static_cast<PageFrames*>(state);
    const auto start = std::chrono::steady_clock::now();
    if (page->director->isEnding() || *page->stop || !page->frames.runFrame(*page->director, *page->view)) {
        log("Application: the game ended");
        emscripten_cancel_main_loop();
        return;
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Director& director = *page->director;
    if (spent < IDLE_FRAME_SECONDS && director.isAnimating() &&
        director.secondsUntilBusy() > director.getAnimationInterval()) {
        decodeOnePictureAhead();
    }
}

} // namespace

// The page is the display.
bool displayReachable() {
    return true;
}

int runWindowLoop(Director& director, View& view, const std::atomic<bool>& stop) {
    // Kept for the page's lifetime: the browser calls every frame after this function is gone.
    static PageFrames page;
    page.director = &director;
    page.view = &view;
    page.stop = &stop;
    gPage = &page;
    emscripten_set_main_loop_arg(runPageFrame, &page, 0, 1);
    return 0;
}

} // namespace engine::detail

using engine::detail::gPage;

// Called by the page: the tab was hidden or is being left (the game goes to the background and
// its settings are written now, before the page's storage sync), and shown again.
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_page_hidden() {
    engine::UserDefault::getInstance().flush();
    if (!gPage || gPage->hidden) {
        return;
    }
    gPage->hidden = true;
    if (engine::Application* application = engine::Application::getInstance()) {
        application->applicationDidEnterBackground();
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillory_page_shown() {
    if (!gPage || !gPage->hidden) {
        return;
    }
    gPage->hidden = false;
    if (engine::Application* application = engine::Application::getInstance()) {
        application->applicationWillEnterForeground();
    }
    gPage->director->markDirty();
}
