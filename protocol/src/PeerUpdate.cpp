/*
 * Converts score and strike updates to their 12 bytes and back, building integers by shifts so
 * that the host's byte order does not matter.
 */
#include "protocol/PeerUpdate.h"

namespace protocol {

namespace {

constexpr uint32_t UPDATE_VERSION = 1;
constexpr size_t UPDATE_SIZE = 12;

// Has no bounds check: offset + 4 must not pass the end.
uint32_t readLe32(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t(bytes[offset]) | (uint32_t(bytes[offset + 1]) << 8) |
           (uint32_t(bytes[offset + 2]) << 16) | (uint32_t(bytes[offset + 3]) << 24);
}

void writeLe32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

} // namespace

std::vector<uint8_t> PeerUpdate::toBytes() const {
    std::vector<uint8_t> out;
    out.reserve(UPDATE_SIZE);
    writeLe32(out, UPDATE_VERSION);
    writeLe32(out, static_cast<uint32_t>(kind));
    // A negative value survives the trip: -1 goes out as four FF bytes and is cast back.
    writeLe32(out, static_cast<uint32_t>(value));
    return out;
}

std::optional<PeerUpdate> PeerUpdate::fromBytes(const std::vector<uint8_t>& bytes) {
    // The size test must come first. Version 0 is taken like version 1.
    if (bytes.size() < UPDATE_SIZE || readLe32(bytes, 0) >= 2) {
        return std::nullopt;
    }
    const uint32_t kind = readLe32(bytes, 4);
    if (kind != uint32_t(Kind::SCORE) && kind != uint32_t(Kind::STRIKES)) {
        return std::nullopt;
    }
    return PeerUpdate{static_cast<Kind>(kind), static_cast<int32_t>(readLe32(bytes, 8))};
}

} // namespace protocol
