/*
 * Formats a message into one line and hands it to stderr, to an installed hook, or to both. One
 * mutex guards the hook and the stderr flag.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
LogHook& hookSlot() {
    static LogHook hook;
    return hook;
}
bool gToStderr = true;
} // namespace

void log(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the untruncated length, so 3000 is cut to the 2047 characters that fit. A
    // negative result, an error, gives an empty line.
    std::string line(buffer, written < 0 ? 0 : std::min<size_t>(size_t(written), sizeof buffer - 1));
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    // The hook is copied under the lock and called after it is released, so a hook may log or
    // replace itself without a deadlock.
    LogHook hook;
    bool toStderr;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        hook = hookSlot();
        // Without a hook stderr is used even when switched off, so that messages are not lost.
        toStderr = gToStderr || !hook;
    }
    if (toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (hook) {
        hook(line);
    }
}

LogHook setLogHook(LogHook hook) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex());
    gToStderr = enabled;
}

} // namespace engine
