#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style, one line per call, to standard error (and to the capture hook when set).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogHook = std::function<void(const std::string& line)>;
// Replaces the hook; an empty hook restores plain stderr output. Returns the previous hook.
LogHook setLogHook(LogHook hook);
// When false, lines go only to the hook (tests keep their output quiet).
void setLogToStderr(bool enabled);

} // namespace engine
