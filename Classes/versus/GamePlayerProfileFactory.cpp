/*
 * Turns a profile type into a new avatar object, singly or as the full list.
 */
#include "versus/GamePlayerProfileFactory.h"

#include "versus/BeigePlayerProfile.h"
#include "versus/BluePlayerProfile.h"
#include "versus/GreenPlayerProfile.h"
#include "versus/PinkPlayerProfile.h"
#include "versus/YellowPlayerProfile.h"

// Takes a plain int, so a value outside the enum can be passed and ends in the default case.
GamePlayerProfile* GamePlayerProfileFactory::createProfileByTypeOrNull(int type) {
    switch (type) {
    case BLUE_PLAYER_PROFILE:
        return BluePlayerProfile::create();
    case PINK_PLAYER_PROFILE:
        return PinkPlayerProfile::create();
    case GREEN_PLAYER_PROFILE:
        return GreenPlayerProfile::create();
    case BEIGE_PLAYER_PROFILE:
        return BeigePlayerProfile::create();
    case YELLOW_PLAYER_PROFILE:
        return YellowPlayerProfile::create();
    default:
        return nullptr;
    }
}

std::vector<engine::RefPtr<GamePlayerProfile>> GamePlayerProfileFactory::allGamePlayerProfiles() {
    std::vector<engine::RefPtr<GamePlayerProfile>> profiles;
    // Relies on the types running from 0 to PROFILE_COUNT - 1 without gaps: a type counted there
    // but lacking a case above would put a null entry in the list.
    for (int type = 0; type < GamePlayerProfile::PROFILE_COUNT; ++type) {
        profiles.emplace_back(createProfileByTypeOrNull(type));
    }
    return profiles;
}
