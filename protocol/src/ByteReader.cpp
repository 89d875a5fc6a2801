/*
 * Reads little-endian fields from a byte buffer, moving mPos along. Each read asks take() whether
 * enough bytes are left; the first failure stays in mError, and later reads then yield zero or
 * empty values. A message can therefore read all its fields without checks in between, and the
 * outcome comes from finish().
 */
#include "protocol/ByteReader.h"

namespace protocol {

bool ByteReader::take(size_t size) {
    if (mError != DecodeError::NONE) {
        return false;
    }
    // Compares with what is left, since mPos + size could wrap for a huge size.
    if (mSize - mPos < size) {
        fail(DecodeError::TRUNCATED);
        return false;
    }
    return true;
}

void ByteReader::fail(DecodeError error) {
    // Later errors are mere consequences of the first, so they do not replace it.
    if (mError == DecodeError::NONE) {
        mError = error;
    }
}

uint8_t ByteReader::u8() {
    if (!take(1)) {
        return 0;
    }
    return mData[mPos++];
}

uint16_t ByteReader::u16() {
    if (!take(2)) {
        return 0;
    }
    // Low byte first: 2C 01 gives 0x012C, which is 300.
    const uint16_t value = static_cast<uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
    mPos += 2;
    return value;
}

uint32_t ByteReader::u32() {
    if (!take(4)) {
        return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(mData[mPos + i]) << (8 * i);
    }
    mPos += 4;
    return value;
}

int64_t ByteReader::i64() {
    if (!take(8)) {
        return 0;
    }
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value |= static_cast<uint64_t>(mData[mPos + i]) << (8 * i);
    }
    mPos += 8;
    return static_cast<int64_t>(value);
}

bool ByteReader::boolean() {
    const uint8_t value = u8();
    if (value > 1) {
        fail(DecodeError::BAD_BOOL);
    }
    return value == 1;
}

const uint8_t* ByteReader::field(size_t maxLength, size_t& length) {
    length = u16();
    // The error makes take() below refuse as well, so an overlong field is reported as such even
    // when it also runs past the end.
    if (length > maxLength) {
        fail(DecodeError::FIELD_TOO_LONG);
    }
    if (!take(length)) {
        length = 0;
        return nullptr;
    }
    const uint8_t* start = mData + mPos;
    mPos += length;
    return start;
}

std::string ByteReader::string(size_t maxLength) {
    size_t length = 0;
    const uint8_t* start = field(maxLength, length);
    return start != nullptr ? std::string(reinterpret_cast<const char*>(start), length) : std::string();
}

std::vector<uint8_t> ByteReader::bytes(size_t maxLength) {
    size_t length = 0;
    const uint8_t* start = field(maxLength, length);
    return start != nullptr ? std::vector<uint8_t>(start, start + length) : std::vector<uint8_t>();
}

// Leaves out untouched when the bytes are not there.
void ByteReader::raw(uint8_t* out, size_t size) {
    if (!take(size)) {
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        out[i] = mData[mPos + i];
    }
    mPos += size;
}

size_t ByteReader::count(size_t maxCount) {
    const uint8_t value = u8();
    if (value > maxCount) {
        // Lists are sized by this result, so a refused count becomes 0.
        fail(DecodeError::TOO_MANY_ITEMS);
        return 0;
    }
    return mError == DecodeError::NONE ? value : 0;
}

DecodeError ByteReader::finish() const {
    if (mError != DecodeError::NONE) {
        return mError;
    }
    return atEnd() ? DecodeError::NONE : DecodeError::TRAILING_BYTES;
}

} // namespace protocol
