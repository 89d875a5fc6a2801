#pragma once

#include "protocol/DecodeError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

// Reads what ByteWriter writes. The first fault sticks: later reads return zero values and
// error() names the fault, so a parser reads every field and checks once at the end.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int64_t i64();
    bool boolean();
    std::string string(size_t maxLength);
    std::vector<uint8_t> bytes(size_t maxLength);
    void raw(uint8_t* out, size_t size);
    // A list count that must not pass maxCount.
    size_t count(size_t maxCount);

    DecodeError error() const { return mError; }
    bool atEnd() const { return mPos == mSize; }
    // NONE, or the first fault, or TRAILING_BYTES when the fields did not use every byte.
    DecodeError finish() const;

private:
    bool take(size_t size);
    // A u16-counted field: its first byte (nullptr after a fault) and its length.
    const uint8_t* field(size_t maxLength, size_t& length);
    void fail(DecodeError error);

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    DecodeError mError = DecodeError::NONE;
};

} // namespace protocol
