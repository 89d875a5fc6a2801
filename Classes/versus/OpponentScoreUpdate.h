#pragma once

#include "versus/MultiplayerMessage.h"

// A player's score, sent after every accepted word.
class OpponentScoreUpdate : public MultiplayerMessage {
public:
    // The local player's message.
    static OpponentScoreUpdate* createWithHero(int score);
    // The message in a peer record; nullptr when its bytes end before the value.
    static OpponentScoreUpdate* createWithP2PData(const nextpeer::TournamentP2PData& record);

    const std::vector<uint8_t>& toByteVector() override;
    virtual int getScore() const { return mScore; }
    // Reads the value; false (and unchanged) when the bytes end before it.
    bool extractDataFromByteVector(const std::vector<uint8_t>& bytes);

protected:
    OpponentScoreUpdate() : MultiplayerMessage(OPPONENT_SCORE_UPDATE) {}
    ~OpponentScoreUpdate() override = default;

private:
    int32_t mScore = 0;
};
