/*
 * Builds the picture file names of an avatar from its picture number; the HUD picture follows a
 * pattern of its own, the other poses share picture().
 */
#include "versus/GamePlayerProfile.h"

std::string GamePlayerProfile::spriteHUDName() const {
    // Number 3 gives "hud_p3Alt.png".
    return "hud_p" + std::to_string(mPictureNumber) + "Alt.png";
}

std::string GamePlayerProfile::spriteFrontName() const {
    return picture("front");
}

std::string GamePlayerProfile::spriteJumpName() const {
    return picture("jump");
}

std::string GamePlayerProfile::spriteHurtName() const {
    return picture("hurt");
}

// The pose goes in unchanged: number 3 with "jump" gives "p3_jump.png".
std::string GamePlayerProfile::picture(const char* pose) const {
    // Appended piece by piece: "p" + std::string trips a false -Wrestrict in GCC 12.
    std::string name = "p";
    name += std::to_string(mPictureNumber);
    name += '_';
    name += pose;
    name += ".png";
    return name;
}
