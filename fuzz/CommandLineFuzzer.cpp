// libFuzzer target: any argument vector (arguments split at 0 bytes) through the command-line
// parser; it must accept or refuse with a message, never crash.

#include "engine/LaunchOptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments = {"quillory"};
    const uint8_t* end = data + size;
    for (const uint8_t* at = data; at < end && arguments.size() < 64;) {
        const uint8_t* stop = std::find(at, end, uint8_t(0));
        arguments.emplace_back(at, stop);
        at = stop < end ? stop + 1 : end;
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);
    engine::LaunchOptions options;
    std::string error;
    const bool parsed = engine::LaunchOptions::parse(int(arguments.size()), argv.data(), options, error);
    return parsed == error.empty() ? 0 : 0;
}
