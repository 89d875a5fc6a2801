#pragma once

#include "versus/GamePlayerProfile.h"

#include <vector>

class GamePlayerProfileFactory {
public:
    GamePlayerProfileFactory() = delete;
    // The avatar of that type (autoreleased); nullptr for a type no avatar has.
    static GamePlayerProfile* createProfileByTypeOrNull(int type);
    // Every avatar, in type order.
    static std::vector<engine::RefPtr<GamePlayerProfile>> allGamePlayerProfiles();
};
