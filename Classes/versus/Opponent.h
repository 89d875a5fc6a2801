#pragma once

#include "versus/GamePlayerProfile.h"
#include "versus/PlayerData.h"

#include "engine/Ref.h"

class OpponentScoreUpdate;

// A player of the tournament other than this one, with its avatar and its last score heard.
class Opponent : public engine::Ref {
public:
    // The avatar follows the player's profile type; a type no avatar has leaves none.
    static Opponent* create(PlayerData* player);

    PlayerData* getPlayerData() const { return mPlayer.get(); }
    GamePlayerProfile* getProfile() const { return mProfile.get(); }
    int getLastKnownScore() const { return mLastKnownScore; }
    void applyOpponentScoreUpdate(const OpponentScoreUpdate& update);

protected:
    Opponent() = default;
    ~Opponent() override = default;

private:
    engine::RefPtr<PlayerData> mPlayer;
    engine::RefPtr<GamePlayerProfile> mProfile;
    int32_t mLastKnownScore = 0;
};
