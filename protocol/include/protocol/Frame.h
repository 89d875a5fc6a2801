#pragma once

#include "protocol/ByteWriter.h"
#include "protocol/DecodeError.h"
#include "protocol/MessageType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace protocol {

inline constexpr uint8_t PROTOCOL_VERSION = 1;
// The revision of the messages a hello announces: 2 adds OPPONENT_LEFT, sent only to clients of
// revision 2 or later. A hello without the field is revision 1.
inline constexpr uint16_t PROTOCOL_REVISION = 2;
// u32 length, u8 version, u16 type.
inline constexpr size_t FRAME_HEADER_SIZE = 7;
// The declared length counts the version, the type and the payload.
inline constexpr uint32_t MIN_DECLARED_LENGTH = 3;
inline constexpr uint32_t DEFAULT_MAX_FRAME = 16 * 1024;

// One step of reading a byte stream: a whole frame, a need for more bytes, or a fault. The fault
// is found from the first bytes that show it, so an oversized declared length is refused before
// anything is buffered for it.
struct FrameView {
    enum class Status : uint8_t { FRAME, INCOMPLETE, ERROR };
    Status status = Status::INCOMPLETE;
    DecodeError error = DecodeError::NONE;
    MessageType type{};
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
    size_t frameSize = 0; // bytes the frame takes in the stream, header included
};

// maxDeclaredLength: the cap on the declared length (version + type + payload).
FrameView parseFrame(const uint8_t* data, size_t size, uint32_t maxDeclaredLength = DEFAULT_MAX_FRAME);

// Writes a header, runs writePayload(ByteWriter&), then patches the length.
template <typename WritePayload>
std::vector<uint8_t> buildFrame(MessageType type, WritePayload writePayload) {
    std::vector<uint8_t> out;
    out.reserve(64);
    ByteWriter writer(out);
    writer.u32(0);
    writer.u8(PROTOCOL_VERSION);
    writer.u16(static_cast<uint16_t>(type));
    writePayload(writer);
    writer.patchU32(0, static_cast<uint32_t>(out.size() - 4));
    return out;
}

} // namespace protocol
