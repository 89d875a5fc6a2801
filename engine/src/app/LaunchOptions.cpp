#include "engine/LaunchOptions.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct OptionHelp {
    const char* name;
    const char* argument;
    const char* text;
};

const std::vector<OptionHelp>& optionHelp() {
    static const std::vector<OptionHelp> help = {
        {"--headless", "", "run without a window or audio device (virtual clock, 1/60 s frames)"},
        {"--frame", "WxH", "frame size in pixels (default 1080x1920, fitted to the monitor)"},
        {"--platform", "desktop|android|ios", "platform the start-up adapts to (default desktop)"},
        {"--window-scale", "F", "window size as a fraction of the frame (default: fit the monitor)"},
        {"--writable", "DIR", "writable area for settings and saved games (default $XDG_DATA_HOME/quillory)"},
        {"--resources", "DIR",
         "resource folder (default: resources next to the binary, or $QUILLORY_RESOURCES)"},
        {"--scene", "NAME", "start on the named screen instead of the main menu"},
        {"--script", "FILE|-", "run automation commands from FILE, or from standard input with -"},
        {"--tournament-server", "HOST:PORT",
         "play versus through the tournament server there (default: the game's own service and a robot)"},
        {"--player-name", "NAME", "the name versus opponents see (default: the profile's name)"},
        {"--version", "", "show the version and the word database's content hash, and exit"},
        {"--frame-stats", "FILE", "at exit, write frames drawn, busy time per frame and CPU to FILE"},
        {"--help", "", "show this help and exit"},
    };
    return help;
}

bool parseFrame(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) {
        return false;
    }
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        auto takeValue = [&](std::string& target) {
            if (!hasValue) {
                if (i + 1 >= argc) {
                    error = "option " + arg + " needs a value";
                    return false;
                }
                value = argv[++i];
            }
            target = value;
            return true;
        };
        std::string text;
        if (arg == "--headless" || arg == "--help" || arg == "-h" || arg == "--version") {
            if (hasValue) {
                error = "option " + arg + " takes no value";
                return false;
            }
            (arg == "--headless"  ? options.headless
             : arg == "--version" ? options.showVersion
                                  : options.showHelp) = true;
        } else if (arg == "--frame") {
            if (!takeValue(text)) {
                return false;
            }
            if (!parseFrame(text, options.frameWidth, options.frameHeight)) {
                error = "bad frame size '" + text + "' (expected WxH, for example 1080x1920)";
                return false;
            }
        } else if (arg == "--platform") {
            if (!takeValue(text)) {
                return false;
            }
            if (text != "desktop" && text != "android" && text != "ios") {
                error = "unknown platform '" + text + "' (desktop, android or ios)";
                return false;
            }
            options.platform = text;
        } else if (arg == "--window-scale") {
            if (!takeValue(text)) {
                return false;
            }
            char* end = nullptr;
            const float scale = std::strtof(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !(scale > 0.05f && scale <= 8.0f)) {
                error = "bad window scale '" + text + "' (a number such as 0.5)";
                return false;
            }
            options.windowScale = scale;
        } else if (arg == "--writable") {
            if (!takeValue(options.writableDir)) {
                return false;
            }
        } else if (arg == "--resources") {
            if (!takeValue(options.resourcesDir)) {
                return false;
            }
        } else if (arg == "--scene") {
            if (!takeValue(options.sceneName)) {
                return false;
            }
        } else if (arg == "--script") {
            if (!takeValue(options.scriptPath)) {
                return false;
            }
        } else if (arg == "--tournament-server") {
            if (!takeValue(text)) {
                return false;
            }
            const size_t colon = text.rfind(':');
            char* end = nullptr;
            const long port =
                colon == std::string::npos ? 0 : std::strtol(text.c_str() + colon + 1, &end, 10);
            if (colon == 0 || colon == std::string::npos || *end != '\0' || port <= 0 || port > 65535) {
                error = "bad tournament server '" + text + "' (expected HOST:PORT)";
                return false;
            }
            options.tournamentServer = text;
        } else if (arg == "--frame-stats") {
            if (!takeValue(options.frameStatsPath)) {
                return false;
            }
        } else if (arg == "--player-name") {
            if (!takeValue(options.playerName)) {
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
        if ((arg == "--writable" || arg == "--resources" || arg == "--scene" || arg == "--script" ||
             arg == "--frame-stats") &&
            value.empty()) {
            error = "option " + arg + " needs a value";
            return false;
        }
    }
    out = options;
    return true;
}

std::string LaunchOptions::helpText() {
    std::string text = "Usage: quillory [options]\n\nOptions:\n";
    for (const OptionHelp& option : optionHelp()) {
        std::string left = std::string("  ") + option.name;
        if (*option.argument) {
            left += std::string(" ") + option.argument;
        }
        if (left.size() < 34) {
            left.resize(34, ' ');
        } else {
            left += "  ";
        }
        text += left + option.text + "\n";
    }
    text += "\nAutomation commands (--script), one per line, '#' starts a comment:\n"
            "  wait S            advance S seconds of game time\n"
            "  sleep S           run S seconds of real time at the frame rate\n"
            "  tap NAME          tap the first visible node NAME\n"
            "  tap @SELECTOR     tap the first visible menu item bound to SELECTOR\n"
            "  touch X Y         tap the frame point (X, Y), origin bottom left\n"
            "  drag NAME DX DY   press on NAME, move by (DX, DY), release\n"
            "  spell WORD        tap the letter tiles that spell WORD\n"
            "  key NAME          a key: back, backspace, enter, space or a letter a..z\n"
            "  shot FILE         write the current frame as a PNG\n"
            "  dump FILE|-       the running screen's node tree as JSON\n"
            "  settings FILE|-   the settings store as JSON\n"
            "  stats FILE        with --frame-stats: write the figures so far, start afresh\n";
    return text;
}

} // namespace engine
