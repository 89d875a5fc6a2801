#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace protocol {

// The game's 12-byte score and strike messages (three little-endian 32-bit fields: version, kind,
// value), as the server reads them from relayed peer data to check them and to record a game, and
// as a recorded bot sends them.
struct PeerUpdate {
    enum class Kind : int32_t { SCORE = 1, STRIKES = 2 };
    Kind kind = Kind::SCORE;
    int32_t value = 0;

    std::vector<uint8_t> toBytes() const;
    // Nothing for bytes the game would not take as an update (short, version 2 or above, another
    // kind); bytes after the twelfth are ignored, as the game ignores them.
    static std::optional<PeerUpdate> fromBytes(const std::vector<uint8_t>& bytes);
    bool operator==(const PeerUpdate&) const = default;
};

} // namespace protocol
