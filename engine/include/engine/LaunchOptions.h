#pragma once

#include <string>

namespace engine {

// What the command line asked for. Parsed by the engine; the game reads the fields it owns
// (tournament server, player name).
struct LaunchOptions {
    bool headless = false;
    int frameWidth = 1080;
    int frameHeight = 1920;
    std::string platform = "desktop"; // desktop | android | ios
    float windowScale = 0;            // 0: fit the monitor
    std::string writableDir;          // "" : per XDG
    std::string resourcesDir;         // "" : next to the binary
    std::string sceneName;            // "" : the game's first screen
    std::string scriptPath;           // "" : none, "-" : standard input
    std::string tournamentServer;     // HOST:PORT
    std::string playerName;
    std::string frameStatsPath; // "" : none; else frame and CPU figures written at exit
    bool showHelp = false;
    bool showVersion = false;

    // Returns false with error set on a bad option. argv[0] is the program.
    static bool parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error);
    static std::string helpText();
};

} // namespace engine
