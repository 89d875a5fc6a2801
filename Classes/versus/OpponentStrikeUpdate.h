#pragma once

#include "versus/MultiplayerMessage.h"

// A player's strike count, sent after every change of it.
class OpponentStrikeUpdate : public MultiplayerMessage {
public:
    // The local player's message.
    static OpponentStrikeUpdate* createWithHero(int strikes);
    // The message in a peer record; nullptr when its bytes end before the value.
    static OpponentStrikeUpdate* createWithP2PData(const nextpeer::TournamentP2PData& record);

    const std::vector<uint8_t>& toByteVector() override;
    virtual int getStrikes() const { return mStrikes; }
    // Reads the value; false (and unchanged) when the bytes end before it.
    bool extractDataFromByteVector(const std::vector<uint8_t>& bytes);

protected:
    OpponentStrikeUpdate() : MultiplayerMessage(OPPONENT_STRIKE_UPDATE) {}
    ~OpponentStrikeUpdate() override = default;

private:
    int32_t mStrikes = 0;
};
