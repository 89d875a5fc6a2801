/*
 * Turns message records into whole frames and back. encode() lets the message write its payload
 * into a frame; the decode() overloads check the frame first and then let the message read its
 * payload. Faults come back as values in Decoded.
 */
#pragma once

#include "protocol/ByteReader.h"
#include "protocol/DecodeError.h"
#include "protocol/Frame.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace protocol {

// After a fault, message is default-built or only partly filled, so test ok() before using it.
template <typename Message> struct Decoded {
    DecodeError error = DecodeError::NONE;
    Message message{};
    bool ok() const { return error == DecodeError::NONE; }
};

// The whole frame of a message, header included.
template <typename Message> std::vector<uint8_t> encode(const Message& message) {
    return buildFrame(Message::TYPE, [&](ByteWriter& out) { message.write(out); });
}

template <typename Message> Decoded<Message> decodePayload(const uint8_t* payload, size_t size) {
    ByteReader in(payload, size);
    Decoded<Message> result;
    result.message.read(in);
    // Asked after the read because only then are unused bytes known: a Ping payload of 5 bytes
    // reads 4 and gives TRAILING_BYTES.
    result.error = in.finish();
    return result;
}

// A frame already cut from the stream by parseFrame.
template <typename Message> Decoded<Message> decode(const FrameView& frame) {
    // An INCOMPLETE view would come out as WRONG_TYPE here, which is why the overload below
    // handles it first.
    if (frame.status != FrameView::Status::FRAME || frame.type != Message::TYPE) {
        Decoded<Message> result;
        result.error = frame.status == FrameView::Status::ERROR ? frame.error : DecodeError::WRONG_TYPE;
        return result;
    }
    return decodePayload<Message>(frame.payload, frame.payloadSize);
}

// Exactly one whole frame in bytes.
template <typename Message>
Decoded<Message> decode(const std::vector<uint8_t>& bytes, uint32_t maxDeclaredLength = DEFAULT_MAX_FRAME) {
    const FrameView frame = parseFrame(bytes.data(), bytes.size(), maxDeclaredLength);
    Decoded<Message> result;
    if (frame.status == FrameView::Status::INCOMPLETE) {
        result.error = DecodeError::TRUNCATED;
        return result;
    }
    // Two joined 7-byte frames give frameSize 7 against 14 bytes and are refused. An ERROR status
    // passes on to decode(frame), which reports the parser's fault.
    if (frame.status == FrameView::Status::FRAME && frame.frameSize != bytes.size()) {
        result.error = DecodeError::TRAILING_BYTES;
        return result;
    }
    return decode<Message>(frame);
}

} // namespace protocol
