#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// An option the program adds to the engine's own (the game's), shown in the help after them.
struct LaunchOption {
    std::string name;     // "--player-name"
    std::string argument; // what the help shows for its value: "NAME"
    std::string help;
    // "" when the value is good, else why not (the message names the option itself).
    std::function<std::string(const std::string& value)> check;
};

// What the command line asked for. The engine's options are fields; an added option's value is
// in added, by name, when it was given.
struct LaunchOptions {
    bool headless = false;
    int frameWidth = 1080;
    int frameHeight = 1920;
    std::string platform = "desktop"; // desktop | android | ios
    float windowScale = 0;            // 0: fit the monitor
    std::string writableDir;          // "" : per XDG
    std::string resourcesDir;         // "" : next to the binary
    std::string sceneName;            // "" : the program's first screen
    std::string scriptPath;           // "" : none, "-" : standard input
    std::string frameStatsPath;       // "" : none; else frame and CPU figures written at exit
    bool showHelp = false;
    bool showVersion = false;
    std::map<std::string, std::string> added;

    // The value given for an added option; "" when it was not given.
    std::string valueOf(const std::string& name) const;

    // Adds an option for every later parse and help text (a name already added is replaced).
    static void addOption(LaunchOption option);
    // Returns false with error set on a bad option. argv[0] is the program.
    static bool parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
    // The options, then the automation commands the driver describes.
    static std::string helpText();
};

} // namespace engine
