#pragma once

#include <cstdint>
#include <string>

namespace engine::detail {

// Writes RGBA pixels (rows top to bottom) as a PNG built for speed: each row filtered against the
// one above and deflated at zlib's fastest level. False, with the reason in error, on failure
// (the file is closed first, so a full disk is reported too).
bool writePngFile(const std::string& path, int width, int height, const uint32_t* rgba, std::string& error);

} // namespace engine::detail
