/*
 * Reads and writes the player's avatar choice in the settings store; a read that finds no usable
 * value draws an avatar and saves it, so that later reads return the same one.
 */
#include "versus/CurrentPlayerGameProfile.h"

#include "model/RandomSource.h"

#include "engine/Log.h"
#include "engine/UserDefault.h"

GamePlayerProfileType CurrentPlayerGameProfile::getCurrentUserProfile() {
    const int stored = engine::UserDefault::getInstance().getIntegerForKey(SETTINGS_KEY, UNSET);
    // A stored 3 is returned as beige; a 7 or a -1 fails the range test and leads to a new draw.
    if (stored >= 0 && stored < GamePlayerProfile::PROFILE_COUNT) {
        return static_cast<GamePlayerProfileType>(stored);
    }
    // UNSET is the default for a missing key, so a first use draws without a log line.
    if (stored != UNSET) {
        engine::log("Stored avatar %d is none of ours; drawing another", stored);
    }
    const auto type =
        static_cast<GamePlayerProfileType>(RandomSource::current().next() % GamePlayerProfile::PROFILE_COUNT);
    setCurrentUserProfile(type);
    return type;
}

void CurrentPlayerGameProfile::setCurrentUserProfile(GamePlayerProfileType type) {
    engine::UserDefault& settings = engine::UserDefault::getInstance();
    settings.setIntegerForKey(SETTINGS_KEY, type);
    settings.flush();
}
