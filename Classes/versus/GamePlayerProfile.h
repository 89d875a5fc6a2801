#pragma once

#include "engine/Ref.h"

#include <cstdint>
#include <string>

enum GamePlayerProfileType : int32_t {
    BLUE_PLAYER_PROFILE = 0,
    PINK_PLAYER_PROFILE = 1,
    GREEN_PLAYER_PROFILE = 2,
    BEIGE_PLAYER_PROFILE = 3,
    YELLOW_PLAYER_PROFILE = 4,
};

// An avatar a player can go by: its name and the pictures of its four poses.
class GamePlayerProfile : public engine::Ref {
public:
    static constexpr int PROFILE_COUNT = 5;

    virtual GamePlayerProfileType profileType() const = 0;
    virtual std::string assetName() const = 0;
    virtual std::string spriteHUDName() const;
    virtual std::string spriteFrontName() const;
    virtual std::string spriteJumpName() const;
    virtual std::string spriteHurtName() const;

protected:
    // pictureNumber: the number the pictures of this avatar carry ("p2_front.png" has 2).
    explicit GamePlayerProfile(int pictureNumber) : mPictureNumber(pictureNumber) {}
    ~GamePlayerProfile() override = default;

private:
    std::string picture(const char* pose) const;

    int mPictureNumber;
};
