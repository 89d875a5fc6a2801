/*
 * Creates the green avatar autoreleased, so a caller keeps it by holding a reference.
 */
#include "versus/GreenPlayerProfile.h"

GreenPlayerProfile* GreenPlayerProfile::create() {
    auto* profile = new GreenPlayerProfile();
    profile->autorelease();
    return profile;
}
