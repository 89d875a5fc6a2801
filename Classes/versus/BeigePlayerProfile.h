/*
 * Describes the avatar of type 3, whose pictures carry number 4, so the base class names its front
 * picture "p4_front.png".
 */
#pragma once

#include "versus/GamePlayerProfile.h"

class BeigePlayerProfile : public GamePlayerProfile {
public:
    static BeigePlayerProfile* create();
    GamePlayerProfileType profileType() const override { return BEIGE_PLAYER_PROFILE; }
    std::string assetName() const override { return "Dr. Beige"; }

protected:
    BeigePlayerProfile() : GamePlayerProfile(4) {}
    ~BeigePlayerProfile() override = default;
};
