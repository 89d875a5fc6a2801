/*
 * Turns the command line into a game run: it answers help and version requests at once and
 * otherwise hands the options to the application. The exit code is 2 for options that cannot be
 * used, 0 for an answered request, and the application's own result for a game.
 */
#include "app/AppDelegate.h"
#include "app/GameLaunchOptions.h"
#include "app/VersionReport.h"

#include "engine/FileUtils.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    GameLaunchOptions::registerAll();
    engine::LaunchOptions options;
    std::string error;
    if (!engine::LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "quillory: %s\nTry 'quillory --help'.\n", error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(engine::LaunchOptions::helpText().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        // The report is built from the resource root, so a folder given on the command line must
        // be set first.
        engine::FileUtils& files = engine::FileUtils::getInstance();
        if (!options.resourcesDir.empty()) {
            files.setResourceRoot(options.resourcesDir);
        }
        std::fputs(VersionReport::describe(files.getResourceRoot()).c_str(), stdout);
        return 0;
    }
    // Every screen is laid out upright: a landscape frame would draw each one over itself.
    if (options.frameWidth > options.frameHeight) {
        // 1920x1080 ends here with 1080x1920 as the suggestion; a square frame passes.
        std::fprintf(stderr,
                     "quillory: --frame %dx%d is landscape; the game is played upright (try --frame %dx%d)\n",
                     options.frameWidth, options.frameHeight, options.frameHeight, options.frameWidth);
        return 2;
    }
    engine::log("main: creating the application delegate");
    AppDelegate app;
    return app.run(options);
}
