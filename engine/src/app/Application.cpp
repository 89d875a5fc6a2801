/*
 * Runs one session of the game, from launch options to exit code. The run call sets up paths,
 * environment, signal handlers and audio before the game's own start-up hook, then hands control
 * to a script, the window loop or the paced headless loop. SIGINT and SIGTERM set a shared stop
 * flag that the two loops are given to watch. The exit code is 2 without a display, 1 when
 * start-up fails, and otherwise the one the chosen driver returned. On the way out the game's
 * shutdown hook runs first, then settings are flushed, and the director is destroyed last.
 */
#include "engine/Application.h"

#include "app/FrameLoop.h"
#include "app/FrameStats.h"
#include "engine/AudioEngine.h"
#include "engine/AutomationDriver.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/WebView.h"

#include "core/WriteFaults.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace engine {

namespace {

Application* gApplication = nullptr;
// Set from a signal handler, hence an atomic and not a plain bool. Nothing here resets it.
std::atomic<bool> gStopRequested{false};

void requestStop(int) {
    gStopRequested = true;
}

void installStopHandlers() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

std::string absolutePath(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; the path is then used as it was
    // given.
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

constexpr double VIRTUAL_FRAME = 1.0 / 60.0;
constexpr int EXIT_NO_DISPLAY = 2;

int reportNoDisplay() {
    std::fprintf(stderr, "quillory: no display found (DISPLAY and WAYLAND_DISPLAY are not set, or the "
                         "display refused a window); use --headless for scripted runs\n");
    return EXIT_NO_DISPLAY;
}

// Headless with no script: virtual frames paced to real time until the game ends or is stopped.
int runHeadlessLoop(Director& director) {
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (!director.isEnding() && !gStopRequested) {
        if (director.isAnimating()) {
            const auto start = std::chrono::steady_clock::now();
            director.mainLoop(float(VIRTUAL_FRAME));
            detail::FrameStats::getInstance().recordFrame(start, false);
        }
        // The deadline moves by a fixed 1/60 s instead of restarting from now, so one late frame
        // is caught up by shorter sleeps and the pace does not drift.
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

} // namespace

Application::Application() {
    gApplication = this;
}

Application::~Application() {
    // A later Application may have taken the slot, and its pointer must survive this one's end.
    if (gApplication == this) {
        gApplication = nullptr;
    }
}

Application* Application::getInstance() {
    return gApplication;
}

Application::Platform Application::getTargetPlatform() const {
    if (mOptions.platform == "android") {
        return Platform::OS_ANDROID;
    }
    if (mOptions.platform == "ios") {
        // The frame width alone tells the two apart: 768 or 1536 gives OS_IPAD, while 640 or 1024
        // gives OS_IPHONE.
        return mOptions.frameWidth == 768 || mOptions.frameWidth == 1536 ? Platform::OS_IPAD
                                                                         : Platform::OS_IPHONE;
    }
    return Platform::OS_DESKTOP;
}

int Application::run(const LaunchOptions& options) {
    detail::installWriteFaults();
    mOptions = options;
    FileUtils& files = FileUtils::getInstance();
    if (!options.resourcesDir.empty()) {
        files.setResourceRoot(absolutePath(options.resourcesDir));
    }
    if (!options.writableDir.empty()) {
        files.setWritablePath(options.writableDir);
    }
    if (options.platform == "ios") {
        // An iOS app writes into its container's Documents/ and keeps data in Library/ beside it,
        // so the whole container goes inside the writable folder, never next to it.
        files.setWritablePath(files.getWritablePath() + "Documents/");
    }
    if (!options.headless && !detail::displayReachable()) {
        return reportNoDisplay();
    }
    if (options.headless) {
        // Nothing in a headless run may need a display or a sound card.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The last argument 0 keeps a value already in the environment, so a caller can still
        // choose another driver.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    installStopHandlers();
    if (!options.frameStatsPath.empty()) {
        detail::FrameStats::getInstance().enable(options.frameStatsPath);
    }
    AudioEngine::configure(options.headless);
    WebView::setLaunchBrowser(!options.headless);

    if (!applicationDidFinishLaunching()) {
        log("Application: start-up failed");
        Director::destroyInstance();
        return 1;
    }
    Director* director = Director::getInstance();
    // The earlier check shows only that a display seemed reachable; the window itself is attempted
    // during start-up and can still be refused.
    if (director->getOpenGLView() && director->getOpenGLView()->isWindowMissing()) {
        applicationWillTerminate();
        Director::destroyInstance();
        return reportNoDisplay();
    }
    int code = 0;
    if (!options.scriptPath.empty()) {
        AutomationDriver& driver = AutomationDriver::getInstance();
        code = options.scriptPath == "-" ? driver.runStream(std::cin, std::cout)
                                         : driver.runFile(options.scriptPath, std::cout, std::cerr);
    } else if (director->getOpenGLView() && !director->getOpenGLView()->isHeadless()) {
        code = detail::runWindowLoop(*director, *director->getOpenGLView(), gStopRequested);
    } else {
        code = runHeadlessLoop(*director);
    }
    applicationWillTerminate();
    detail::FrameStats::getInstance().write();
    std::cout.flush();
    if (UserDefault* settings = &UserDefault::getInstance()) {
        settings->flush();
    }
    Director::destroyInstance();
    return code;
}

} // namespace engine
