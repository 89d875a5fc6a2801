#pragma once

#include "engine/LaunchOptions.h"

namespace engine {

// The game's delegate derives from this; run() drives the whole program.
class Application {
public:
    enum class Platform { OS_DESKTOP = 0, OS_ANDROID = 3, OS_IPHONE = 4, OS_IPAD = 5 };

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The window lost the keyboard focus (desktop): the player turned to something else.
    virtual void applicationDidLoseFocus() {}
    // The run is over (window closed, stop signal, end()); the last chance to save.
    virtual void applicationWillTerminate() {}

    // --platform desktop|android|ios; ios picks iPad when the frame is 768 or 1536 wide.
    Platform getTargetPlatform() const;
    const LaunchOptions& getLaunchOptions() const { return mOptions; }
    // What run() takes first; alone it lets a delegate answer as it would under these options.
    void setLaunchOptions(const LaunchOptions& options) { mOptions = options; }

    // Sets up files, settings and the view from options, calls applicationDidFinishLaunching,
    // then runs frames (window: real time until closed or end(); headless: the script's steps)
    // and returns the process exit code.
    int run(const LaunchOptions& options);

private:
    LaunchOptions mOptions;
};

} // namespace engine
