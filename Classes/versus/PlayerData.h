/*
 * Holds a player's identity, fixed at creation, and a profile type that may be changed afterwards.
 */
#pragma once

#include "versus/GamePlayerProfile.h"

#include "engine/Ref.h"

#include <string>

// One player of a tournament as the service listed it.
class PlayerData : public engine::Ref {
public:
    static PlayerData* create(const std::string& id, const std::string& name, bool isBot);

    const std::string& getPlayerId() const { return mPlayerId; }
    const std::string& getPlayerName() const { return mPlayerName; }
    bool isBot() const { return mIsBot; }
    GamePlayerProfileType getProfileType() const { return mProfileType; }
    // Call this before Opponent::create(), which picks the avatar from the type held at that
    // moment.
    void setProfileType(GamePlayerProfileType type) { mProfileType = type; }

protected:
    PlayerData() = default;
    ~PlayerData() override = default;

private:
    std::string mPlayerId;
    std::string mPlayerName;
    bool mIsBot = false;
    // The service's list supplies no avatar type here, so a new player counts as blue until one is
    // set.
    GamePlayerProfileType mProfileType = BLUE_PLAYER_PROFILE;
};
