/*
 * Turns the command line into a LaunchOptions value and builds the help text. parse() compares
 * each argument with the built-in names first, then with the options registered through
 * addOption(), which live in one list for the whole process. That list is also read by helpText(),
 * so options have to be registered before either call to be seen. The first bad argument ends
 * parsing with a message in error.
 */
#include "engine/LaunchOptions.h"

#include "engine/AutomationDriver.h"

#include <algorithm>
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

// This table only feeds helpText(); parse() has its own chain of names and does not read it. A new
// built-in option therefore needs an entry here and a branch there.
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
        {"--version", "", "show the version and the word database's content hash, and exit"},
        {"--frame-stats", "FILE", "at exit, write frames drawn, busy time per frame and CPU to FILE"},
        {"--help", "", "show this help and exit"},
    };
    return help;
}

// The list is built on first use, so code that registers an option during static initialisation
// already finds it constructed.
std::vector<LaunchOption>& addedOptions() {
    static std::vector<LaunchOption> options;
    return options;
}

// The pointer leads into the list itself, so it holds only until the next addOption() call moves
// or erases elements.
const LaunchOption* addedOption(const std::string& name) {
    for (const LaunchOption& option : addedOptions()) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Reads "1080x1920" as 1080 and 1920, with a small or capital x. Width and height are written only
// when the whole text is valid, so a caller's defaults survive a bad one.
bool parseFrame(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The number must end exactly at the x, which refuses text such as "10a0x1920".
    if (end != text.c_str() + x) {
        return false;
    }
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // The range check also catches a missing side: "x1920" and "1080x" both read the absent number
    // as 0, which is below 16. A number too big for long comes back as its limit and fails the
    // upper bound.
    if (*end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) {
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

} // namespace

bool LaunchOptions::parse(int argc, const char* const* argv, LaunchOptions& out, std::string& error) {
    // Options are gathered in a local value and copied to out only at the end, so a failed parse
    // leaves out untouched.
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // Splits "--frame=1080x1920" at the first '=', so a value may itself contain '='.
        // Arguments without the leading "--" stay whole.
        if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Takes the value after '=' if there was one, otherwise uses up the next argument,
        // whatever it looks like; that is how "--script -" gets its "-". It also leaves the value
        // in the outer variable, which the emptiness check at the end of the loop reads.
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
            // Written as a negated range so that "nan", which strtof accepts, fails too: every
            // comparison with it is false.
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
        } else if (arg == "--frame-stats") {
            if (!takeValue(options.frameStatsPath)) {
                return false;
            }
        } else if (const LaunchOption* added = addedOption(arg)) {
            // Built-in names were all tried before this branch, so an added option with the same
            // name as one of them is never reached here.
            if (!takeValue(text)) {
                return false;
            }
            if (added->check) {
                // The check answers with the reason for refusing the value, or an empty string to
                // accept it.
                if (std::string why = added->check(text); !why.empty()) {
                    error = why;
                    return false;
                }
            }
            // The key is the name as typed, dashes included, and valueOf() must be asked with the
            // same text. When an option is repeated, the last value stays.
            options.added[arg] = text;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // Catches forms such as "--scene=", where a value was given but is empty. Frame, platform
        // and window scale already refuse empty text above, and added options decide through their
        // own check.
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

// An option that was not given and one given an empty value both come back as an empty string.
std::string LaunchOptions::valueOf(const std::string& name) const {
    const auto found = added.find(name);
    return found == added.end() ? std::string() : found->second;
}

void LaunchOptions::addOption(LaunchOption option) {
    std::vector<LaunchOption>& options = addedOptions();
    // Registering a name again replaces the earlier entry and moves it to the end of the help. The
    // erase comes before the move below because it still compares with option.name.
    options.erase(std::remove_if(options.begin(), options.end(),
                                 [&](const LaunchOption& known) { return known.name == option.name; }),
                  options.end());
    options.push_back(std::move(option));
}

std::string LaunchOptions::helpText() {
    std::string text = "Usage: quillory [options]\n\nOptions:\n";
    const auto line = [&text](const std::string& name, const std::string& argument, const std::string& help) {
        std::string left = "  " + name;
        if (!argument.empty()) {
            left += " " + argument;
        }
        // Descriptions start at column 34. A left part that long or longer gets two spaces
        // instead, so it never runs into its description.
        if (left.size() < 34) {
            left.resize(34, ' ');
        } else {
            left += "  ";
        }
        text += left + help + "\n";
    };
    for (const OptionHelp& option : optionHelp()) {
        line(option.name, option.argument, option.text);
    }
    for (const LaunchOption& option : addedOptions()) {
        line(option.name, option.argument, option.help);
    }
    text += "\nAutomation commands (--script), one per line, '#' starts a comment:\n";
    text += AutomationDriver::getInstance().helpText();
    return text;
}

} // namespace engine
