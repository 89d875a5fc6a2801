/*
 * Drops lines less severe than a process-wide level and passes the rest to the installed sink, or
 * to standard error with a UTC stamp when there is none. The level is atomic, so enabled costs no
 * lock. The sink has its own mutex, held while a line is delivered, so lines from several threads
 * go out one at a time.
 */
#include "service/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace server {

namespace {

std::atomic<LogLevel> gLevel{LogLevel::INFO};
std::mutex gSinkMutex;
std::function<void(LogLevel, const std::string&)> gSink;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::ERROR:
        return "error";
    case LogLevel::WARN:
        return "warn";
    case LogLevel::INFO:
        return "info";
    case LogLevel::DEBUG:
        return "debug";
    }
    return "?";
}

} // namespace

void Log::setLevel(LogLevel level) {
    gLevel = level;
}
LogLevel Log::level() {
    return gLevel;
}
bool Log::enabled(LogLevel level) {
    // Lower values are more severe: at INFO (2), WARN (1) passes and DEBUG (3) does not.
    return static_cast<int>(level) <= static_cast<int>(gLevel.load());
}

void Log::setSink(std::function<void(LogLevel, const std::string&)> sink) {
    std::lock_guard lock(gSinkMutex);
    gSink = std::move(sink);
}

void Log::write(LogLevel level, const std::string& line) {
    if (!enabled(level)) {
        return;
    }
    std::lock_guard lock(gSinkMutex);
    if (gSink) {
        // Runs with the mutex held, and std::mutex is not recursive, so a sink must not call write
        // or setSink itself.
        gSink(level, line);
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s %s %s\n", stamp, levelName(level), line.c_str());
}

// The match is exact and case-sensitive; level is left untouched when nothing matches.
bool Log::parseLevel(const std::string& text, LogLevel& level) {
    for (LogLevel candidate : {LogLevel::ERROR, LogLevel::WARN, LogLevel::INFO, LogLevel::DEBUG}) {
        if (text == levelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

} // namespace server
