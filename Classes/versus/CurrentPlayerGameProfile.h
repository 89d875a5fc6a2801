#pragma once

#include "versus/GamePlayerProfile.h"

// The avatar this player goes by, kept in the settings store; drawn at random on first use.
class CurrentPlayerGameProfile {
public:
    static constexpr const char* SETTINGS_KEY = "game-player-profile";
    static constexpr int UNSET = -999;

    CurrentPlayerGameProfile() = delete;
    static GamePlayerProfileType getCurrentUserProfile();
    static void setCurrentUserProfile(GamePlayerProfileType type);
};
