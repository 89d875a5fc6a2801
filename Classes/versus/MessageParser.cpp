/*
 * Checks the header of received bytes first, then lets the class that matches the type read the
 * value and the sender.
 */
#include "versus/MessageParser.h"

#include "TournamentP2PData.h"
#include "versus/OpponentScoreUpdate.h"
#include "versus/OpponentStrikeUpdate.h"

MultiplayerMessageType MessageParser::getMessageTypeForByteVector(const std::vector<uint8_t>& bytes) {
    uint32_t version = 0;
    uint32_t type = 0;
    // The version is compared unsigned, so a field of four FF bytes counts as 4294967295 and is
    // refused instead of passing as -1.
    if (!MultiplayerMessage::getHeaderForDispatch(bytes, version, type) ||
        version > uint32_t(MultiplayerMessage::PROTOCOL_VERSION)) {
        return MESSAGE_INVALID;
    }
    if (type == OPPONENT_SCORE_UPDATE || type == OPPONENT_STRIKE_UPDATE) {
        return static_cast<MultiplayerMessageType>(type);
    }
    return MESSAGE_INVALID;
}

MultiplayerMessage*
MessageParser::getMessageForTournamentP2PMessage(const nextpeer::TournamentP2PData& record) {
    // A valid header does not promise a value: a record of 8 to 11 bytes gets past this switch,
    // and the factory then returns nullptr.
    switch (getMessageTypeForByteVector(record.message)) {
    case OPPONENT_SCORE_UPDATE:
        return OpponentScoreUpdate::createWithP2PData(record);
    case OPPONENT_STRIKE_UPDATE:
        return OpponentStrikeUpdate::createWithP2PData(record);
    default:
        return nullptr;
    }
}
