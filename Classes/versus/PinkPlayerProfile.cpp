/*
 * Creates the pink avatar autoreleased, so a caller keeps it by holding a reference.
 */
#include "versus/PinkPlayerProfile.h"

PinkPlayerProfile* PinkPlayerProfile::create() {
    auto* profile = new PinkPlayerProfile();
    profile->autorelease();
    return profile;
}
