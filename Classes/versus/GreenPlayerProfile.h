/*
 * Describes the avatar of type 2, whose pictures carry number 1, so the base class names its jump
 * picture "p1_jump.png".
 */
#pragma once

#include "versus/GamePlayerProfile.h"

class GreenPlayerProfile : public GamePlayerProfile {
public:
    static GreenPlayerProfile* create();
    GamePlayerProfileType profileType() const override { return GREEN_PLAYER_PROFILE; }
    std::string assetName() const override { return "Greeny"; }

protected:
    GreenPlayerProfile() : GamePlayerProfile(1) {}
    ~GreenPlayerProfile() override = default;
};
