/*
 * Appends fields to mOut as little-endian bytes, the layout ByteReader takes apart. Texts and byte
 * lists get a two-byte length first, and are cut to the caller's limit rather than refused.
 */
#include "protocol/ByteWriter.h"

#include <algorithm>

namespace protocol {

void ByteWriter::u16(uint16_t value) {
    mOut.push_back(static_cast<uint8_t>(value));
    mOut.push_back(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::u32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        mOut.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void ByteWriter::i64(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        mOut.push_back(static_cast<uint8_t>(bits >> shift));
    }
}

void ByteWriter::string(std::string_view value, size_t maxLength) {
    const size_t length = std::min(value.size(), maxLength);
    u16(static_cast<uint16_t>(length));
    raw(reinterpret_cast<const uint8_t*>(value.data()), length);
}

void ByteWriter::bytes(const std::vector<uint8_t>& value, size_t maxLength) {
    const size_t length = std::min(value.size(), maxLength);
    u16(static_cast<uint16_t>(length));
    raw(value.data(), length);
}

// Overwrites four bytes already written, for a value known only after later bytes are in place.
// The range offset to offset + 3 must already exist in mOut.
void ByteWriter::patchU32(size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        mOut[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace protocol
