/*
 * Carries a strike count in the shared message layout, built either from the local count or from a
 * peer's record.
 */
#include "versus/OpponentStrikeUpdate.h"

OpponentStrikeUpdate* OpponentStrikeUpdate::createWithHero(int strikes) {
    auto* message = new OpponentStrikeUpdate();
    message->autorelease();
    message->mStrikes = strikes;
    return message;
}

OpponentStrikeUpdate* OpponentStrikeUpdate::createWithP2PData(const nextpeer::TournamentP2PData& record) {
    // Sender id and name are filled in only after the value was read.
    return adoptRecord(new OpponentStrikeUpdate(), record);
}

const std::vector<uint8_t>& OpponentStrikeUpdate::toByteVector() {
    // Separate from the score message's buffer, so encoding a score does not overwrite the strike
    // bytes.
    static std::vector<uint8_t> buffer;
    writeBytes(buffer, mStrikes);
    return buffer;
}

bool OpponentStrikeUpdate::extractDataFromByteVector(const std::vector<uint8_t>& bytes) {
    return readValue(bytes, mStrikes);
}
