/*
 * Describes the avatar of type 1, whose pictures carry number 3, so the base class names its HUD
 * picture "hud_p3Alt.png".
 */
#pragma once

#include "versus/GamePlayerProfile.h"

class PinkPlayerProfile : public GamePlayerProfile {
public:
    static PinkPlayerProfile* create();
    GamePlayerProfileType profileType() const override { return PINK_PLAYER_PROFILE; }
    std::string assetName() const override { return "Pinky"; }

protected:
    PinkPlayerProfile() : GamePlayerProfile(3) {}
    ~PinkPlayerProfile() override = default;
};
