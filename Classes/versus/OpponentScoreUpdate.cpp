/*
 * Carries a score in the shared message layout, built either from the local score or from a peer's
 * record.
 */
#include "versus/OpponentScoreUpdate.h"

OpponentScoreUpdate* OpponentScoreUpdate::createWithHero(int score) {
    auto* message = new OpponentScoreUpdate();
    message->autorelease();
    message->mScore = score;
    return message;
}

OpponentScoreUpdate* OpponentScoreUpdate::createWithP2PData(const nextpeer::TournamentP2PData& record) {
    // The new object goes in unowned; adoptRecord() either autoreleases it or releases it on
    // failure.
    return adoptRecord(new OpponentScoreUpdate(), record);
}

const std::vector<uint8_t>& OpponentScoreUpdate::toByteVector() {
    // Static because the caller gets a reference that must outlive this call; copy the bytes to
    // keep them.
    static std::vector<uint8_t> buffer;
    writeBytes(buffer, mScore);
    return buffer;
}

bool OpponentScoreUpdate::extractDataFromByteVector(const std::vector<uint8_t>& bytes) {
    return readValue(bytes, mScore);
}
