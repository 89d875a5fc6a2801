/*
 * Converts between a message and its 12 bytes: writeBytes() lays out the header and value, while
 * the two readers check the length before touching the bytes.
 */
#include "versus/MultiplayerMessage.h"

#include "TournamentP2PData.h"
#include "protocol/ByteReader.h"
#include "protocol/ByteWriter.h"

void MultiplayerMessage::setDefaultFields(const nextpeer::TournamentP2PData& record) {
    setSenderId(record.playerId);
    setSenderName(record.playerName);
}

bool MultiplayerMessage::getHeaderForDispatch(const std::vector<uint8_t>& bytes, uint32_t& version,
                                              uint32_t& type) {
    if (bytes.size() < HEADER_SIZE) {
        return false;
    }
    // The caller's version and type are set only past the length check, so a false result leaves
    // them as they were.
    protocol::ByteReader reader(bytes.data(), HEADER_SIZE);
    version = reader.u32();
    type = reader.u32();
    return true;
}

void MultiplayerMessage::writeBytes(std::vector<uint8_t>& buffer, int32_t value) const {
    // The subclasses pass a buffer that outlives the call, so the previous message has to go
    // first.
    buffer.clear();
    protocol::ByteWriter writer(buffer);
    writer.u32(static_cast<uint32_t>(mProtocolVersion));
    writer.u32(static_cast<uint32_t>(mType));
    // Version 1, type 1 and value 300 give 01 00 00 00, 01 00 00 00, 2C 01 00 00.
    writer.u32(static_cast<uint32_t>(value));
}

bool MultiplayerMessage::readValue(const std::vector<uint8_t>& bytes, int32_t& value) {
    if (bytes.size() < MESSAGE_SIZE) {
        return false;
    }
    // Bytes after the twelfth are ignored; the cast back to signed restores a negative value.
    protocol::ByteReader reader(bytes.data() + HEADER_SIZE, MESSAGE_SIZE - HEADER_SIZE);
    value = static_cast<int32_t>(reader.u32());
    return true;
}
