#pragma once

#include <cstdint>

namespace protocol {

// Why bytes were not a frame or a message.
enum class DecodeError : uint8_t {
    NONE = 0,
    LENGTH_TOO_SMALL, // declared length shorter than the version and type
    FRAME_TOO_LARGE,  // declared length above the receiver's cap
    BAD_VERSION,      // a protocol version this build does not speak
    UNKNOWN_TYPE,     // a message type this build does not know
    TRUNCATED,        // a field runs past the end of the frame
    TRAILING_BYTES,   // bytes left after the last field
    FIELD_TOO_LONG,   // a text or byte field above its limit
    BAD_BOOL,         // a flag byte other than 0 or 1
    TOO_MANY_ITEMS,   // a list longer than its limit
    WRONG_TYPE,       // a well-formed frame of another message type than asked for
};

const char* describe(DecodeError error);

} // namespace protocol
