/*
 * Creates autoreleased BeigePlayerProfile objects, so a caller keeping one must retain it.
 */
#include "versus/BeigePlayerProfile.h"

BeigePlayerProfile* BeigePlayerProfile::create() {
    auto* profile = new BeigePlayerProfile();
    profile->autorelease();
    return profile;
}
