#include "BrowserLoop.h"

#include "app/FrameLoop.h"

#include "core/EngineInternal.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/View.h"

#include "engine/FileUtils.h"
#include "engine/Texture2D.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <chrono>

namespace engine::detail {

namespace {

struct PageFrames {
    Director* director = nullptr;
    View* view = nullptr;
    const std::atomic<bool>* stop = nullptr;
    RealTimeFrames frames;
    bool hidden = false;
    std::chrono::steady_clock::time_point lastRun;
    bool asleep = false; // no animation frames asked for until an event or the wake timer
    long wakeTimer = 0;
};

PageFrames* gPage = nullptr;

// A frame that spent less than this may decode a picture named ahead, when nothing moves.
constexpr double IDLE_FRAME_SECONDS = 0.004;
// With only endless motion on the screen (a flash, a pulse) and no input, a frame at most this
// often: every frame the page shows costs the browser a composite of the canvas, most of a page's
// cost at rest, and slow ambient fades look the same at ten frames a second.
constexpr double ENDLESS_MOTION_FRAME_SECONDS = 0.1;
// Shorter rests only skip animation frames; longer ones stop asking for them (a page that asks
// for every frame costs the browser a few per cent of a core even when it draws nothing).
constexpr double SHORTEST_SLEEP_SECONDS = 0.03;
// A sleeping page looks again this often even with nothing due, in case a change came from
// somewhere that does not wake it.
constexpr double LONGEST_SLEEP_SECONDS = 0.5;

// Seconds this page has nothing to do: no input waiting, nothing to draw, no timer due, and only
// endless motion, if any, which had its frame less than a tenth of a second ago. 0: run a frame.
double secondsWithNothingToDo(const PageFrames& page, std::chrono::steady_clock::time_point now) {
    const Director& director = *page.director;
    if (!director.isAnimating() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        return 0;
    }
    const double untilBusy = director.secondsUntilBusyButEndless();
    if (untilBusy <= 0) {
        return 0;
    }
    const double since = std::chrono::duration<double>(now - page.lastRun).count();
    const bool endlessMotion = director.secondsUntilBusy() <= 0;
    const double rest =
        (endlessMotion ? std::min(untilBusy, ENDLESS_MOTION_FRAME_SECONDS) : untilBusy) - since;
    return std::max(0.0, rest);
}

void sleep(PageFrames& page, double seconds) {
    page.asleep = true;
    emscripten_pause_main_loop();
    page.wakeTimer = emscripten_set_timeout(
        [](void*) {
            if (gPage) {
                gPage->wakeTimer = 0;
            }
            wakePageFrames();
        },
        std::min(seconds, LONGEST_SLEEP_SECONDS) * 1000, nullptr);
}

// Every event SDL takes in (a touch, a key, a resize, one pushed by the game) wakes the page.
int SDLCALL wakeOnEvent(void*, SDL_Event*) {
    wakePageFrames();
    return 0;
}

// One animation frame of the page: the same step as a window's frame, with no wait after it.
// A page has no decoder threads: with nothing moving, a frame that had time to spare decodes one
// of the pictures the screen named ahead, so the next screen's first frame finds them ready.
void runPageFrame(void* state) {
    auto* page = static_cast<PageFrames*>(state);
    const auto start = std::chrono::steady_clock::now();
    Director& director = *page->director;
    const bool ending = director.isEnding() || *page->stop;
    if (!ending) {
        const double rest = secondsWithNothingToDo(*page, start);
        if (rest > 0) {
            const bool still = director.secondsUntilBusy() > director.getAnimationInterval();
            if (!(still && decodeOnePictureAhead()) && rest >= SHORTEST_SLEEP_SECONDS) {
                sleep(*page, rest);
            }
            return;
        }
    }
    page->lastRun = start;
    if (ending || !page->frames.runFrame(director, *page->view)) {
        log("Application: the game ended");
        emscripten_cancel_main_loop();
        return;
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (spent < IDLE_FRAME_SECONDS && director.isAnimating() &&
        director.secondsUntilBusy() > director.getAnimationInterval()) {
        decodeOnePictureAhead();
    }
}

} // namespace

void wakePageFrames() {
    // A hidden page (or one that handed the game to another tab) stays asleep until shown.
    if (!gPage || !gPage->asleep || gPage->hidden) {
        return;
    }
    gPage->asleep = false;
    if (gPage->wakeTimer) {
        emscripten_clear_timeout(gPage->wakeTimer);
        gPage->wakeTimer = 0;
    }
    emscripten_resume_main_loop();
}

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
    SDL_AddEventWatch(wakeOnEvent, nullptr);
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
    engine::detail::wakePageFrames();
}

// Called by the page for the files it fetches after the first screen is up: before the game
// starts, for each one still coming; then for each one as it has been written.
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_file_coming(const char* fullPath) {
    engine::FileUtils::getInstance().setFileComing(fullPath, true);
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillory_file_arrived(const char* fullPath) {
    engine::TextureCache::getInstance().fileArrived(fullPath);
    if (engine::Director* director = engine::Director::getInstance()) {
        director->markDirty();
    }
    engine::detail::wakePageFrames();
}
