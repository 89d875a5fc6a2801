/*
 * Maps each decoding error to a fixed English text; the strings are literals, so the pointer stays
 * valid and needs no freeing.
 */
#include "protocol/DecodeError.h"

namespace protocol {

const char* describe(DecodeError error) {
    // There is no default label, so a compiler that checks enum switches can point out a new error
    // without a text.
    switch (error) {
    case DecodeError::NONE:
        return "no error";
    case DecodeError::LENGTH_TOO_SMALL:
        return "declared length too small";
    case DecodeError::FRAME_TOO_LARGE:
        return "declared length above the limit";
    case DecodeError::BAD_VERSION:
        return "unsupported protocol version";
    case DecodeError::UNKNOWN_TYPE:
        return "unknown message type";
    case DecodeError::TRUNCATED:
        return "field runs past the end of the frame";
    case DecodeError::TRAILING_BYTES:
        return "bytes after the last field";
    case DecodeError::FIELD_TOO_LONG:
        return "field above its length limit";
    case DecodeError::BAD_BOOL:
        return "flag other than 0 or 1";
    case DecodeError::TOO_MANY_ITEMS:
        return "list above its length limit";
    case DecodeError::WRONG_TYPE:
        return "another message type than expected";
    }
    // Reached only by a value outside the cases above.
    return "unknown error";
}

} // namespace protocol
