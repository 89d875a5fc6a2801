/*
 * Pairs a player with an avatar object and stores the latest score received for that player.
 */
#include "versus/Opponent.h"

#include "versus/GamePlayerProfileFactory.h"
#include "versus/OpponentScoreUpdate.h"

Opponent* Opponent::create(PlayerData* player) {
    if (player == nullptr) {
        return nullptr;
    }
    auto* opponent = new Opponent();
    opponent->mPlayer = player;
    // The type is read once here, so a later setProfileType() on the player does not change this
    // avatar.
    opponent->mProfile = GamePlayerProfileFactory::createProfileByTypeOrNull(player->getProfileType());
    opponent->autorelease();
    return opponent;
}

void Opponent::applyOpponentScoreUpdate(const OpponentScoreUpdate& update) {
    mLastKnownScore = update.getScore();
}
