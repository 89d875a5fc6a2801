#pragma once

#include "versus/MultiplayerMessage.h"

// Turns the bytes an opponent sent into a message: versions 0 and 1, types 1 and 2; anything else
// is no message.
class MessageParser {
public:
    MessageParser() = delete;
    static MultiplayerMessageType getMessageTypeForByteVector(const std::vector<uint8_t>& bytes);
    // The message in the record (autoreleased), or nullptr.
    static MultiplayerMessage* getMessageForTournamentP2PMessage(const nextpeer::TournamentP2PData& record);
};
