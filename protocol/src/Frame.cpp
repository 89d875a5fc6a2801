/*
 * Looks for one frame at the start of the given bytes: a four-byte little-endian length, a version
 * byte, a two-byte type and the payload. A bad header is refused as soon as the bytes that show it
 * are there; while bytes are missing, a default FrameView comes back.
 */
#include "protocol/Frame.h"

namespace protocol {

namespace {

FrameView failed(DecodeError error) {
    FrameView view;
    view.status = FrameView::Status::ERROR;
    view.error = error;
    return view;
}

} // namespace

FrameView parseFrame(const uint8_t* data, size_t size, uint32_t maxDeclaredLength) {
    FrameView view;
    if (size < 4) {
        return view;
    }
    const uint32_t declared =
        uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
    if (declared < MIN_DECLARED_LENGTH) {
        return failed(DecodeError::LENGTH_TOO_SMALL);
    }
    if (declared > maxDeclaredLength) {
        return failed(DecodeError::FRAME_TOO_LARGE);
    }
    if (size >= 5 && data[4] != PROTOCOL_VERSION) {
        return failed(DecodeError::BAD_VERSION);
    }
    if (size < FRAME_HEADER_SIZE) {
        return view;
    }
    const uint16_t type = static_cast<uint16_t>(data[5] | (data[6] << 8));
    if (!isKnownType(type)) {
        return failed(DecodeError::UNKNOWN_TYPE);
    }
    // The length leaves out its own four bytes: a declared 10 makes a frame of 14.
    const size_t frameSize = size_t(declared) + 4;
    if (size < frameSize) {
        return view;
    }
    view.status = FrameView::Status::FRAME;
    view.type = static_cast<MessageType>(type);
    // Points into the caller's buffer and lasts no longer than it.
    view.payload = data + FRAME_HEADER_SIZE;
    view.payloadSize = frameSize - FRAME_HEADER_SIZE;
    view.frameSize = frameSize;
    return view;
}

} // namespace protocol
