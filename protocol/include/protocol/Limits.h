#pragma once

#include <cstddef>

namespace protocol {

// Field limits in bytes (texts are UTF-8) or items; a decoder refuses anything longer.
inline constexpr size_t MAX_PLAYER_NAME = 32;
inline constexpr size_t MAX_ID = 64;
inline constexpr size_t MAX_VERSION_TEXT = 32;
inline constexpr size_t MAX_TEXT = 256;
inline constexpr size_t MAX_IMAGE_URL = 512;
inline constexpr size_t MAX_PEER_DATA = 1024;
inline constexpr size_t MAX_PLAYERS = 8;
inline constexpr size_t MAX_LEADERBOARD_NAME = 64;
inline constexpr size_t LEADERBOARD_TOP_COUNT = 20;

} // namespace protocol
