/*
 * Makes an autoreleased profile; a caller that keeps it must retain it.
 */
#include "versus/YellowPlayerProfile.h"

YellowPlayerProfile* YellowPlayerProfile::create() {
    auto* profile = new YellowPlayerProfile();
    profile->autorelease();
    return profile;
}
