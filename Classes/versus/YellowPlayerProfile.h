/*
 * A player profile with its own fixed type and asset name; outside code gets one through create(),
 * as the constructor is protected.
 */
#pragma once

#include "versus/GamePlayerProfile.h"

class YellowPlayerProfile : public GamePlayerProfile {
public:
    static YellowPlayerProfile* create();
    GamePlayerProfileType profileType() const override { return YELLOW_PLAYER_PROFILE; }
    std::string assetName() const override { return "YOLO"; }

protected:
    YellowPlayerProfile() : GamePlayerProfile(5) {}
    ~YellowPlayerProfile() override = default;
};
