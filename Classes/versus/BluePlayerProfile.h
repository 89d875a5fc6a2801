/*
 * Describes the avatar of type 0, whose pictures carry number 2, so the type value cannot stand in
 * for the picture number.
 */
#pragma once

#include "versus/GamePlayerProfile.h"

class BluePlayerProfile : public GamePlayerProfile {
public:
    static BluePlayerProfile* create();
    GamePlayerProfileType profileType() const override { return BLUE_PLAYER_PROFILE; }
    std::string assetName() const override { return "Blue"; }

protected:
    BluePlayerProfile() : GamePlayerProfile(2) {}
    ~BluePlayerProfile() override = default;
};
