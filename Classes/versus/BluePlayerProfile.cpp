/*
 * Creates the blue avatar autoreleased, so a caller keeps it by holding a reference.
 */
#include "versus/BluePlayerProfile.h"

BluePlayerProfile* BluePlayerProfile::create() {
    auto* profile = new BluePlayerProfile();
    profile->autorelease();
    return profile;
}
