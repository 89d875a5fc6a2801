#pragma once

#include <functional>
#include <string>

namespace server {

enum class LogLevel { ERROR = 0, WARN = 1, INFO = 2, DEBUG = 3 };

// One line per call. The server writes to standard error; an embedding program may take the lines.
class Log {
public:
    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool enabled(LogLevel level);
    static void setSink(std::function<void(LogLevel, const std::string&)> sink);
    static void write(LogLevel level, const std::string& line);
    // "error", "warn", "info", "debug"; false for anything else.
    static bool parseLevel(const std::string& text, LogLevel& level);
};

} // namespace server
