/*
 * Drives one letter tile made of engine sprites and labels: its letter, number, multiplier, mark,
 * colour and position. The nodes are handed to the constructor, and the code checks them for null,
 * so a tile can lack some of them. The mark sprite is the exception: setMark creates it when first
 * needed. If the tile picture failed to load, hasPicture makes the colour and touch area follow
 * the letter label instead.
 */
#include "model/Letter.h"

#include <string>

namespace {
// The mark's centre on the tile, as fractions of the tile picture: its top right corner.
constexpr float MARK_X = 0.84f;
constexpr float MARK_Y = 0.82f;
constexpr int MARK_Z = 5;

// NONE also falls to the tick, but setMark does not ask for a picture in that case.
const char* markPicture(TileMark mark) {
    switch (mark) {
    case TileMark::USED:
        return "mark_ring.png";
    case TileMark::REQUIRED:
        return "mark_star.png";
    case TileMark::TUTOR:
        return "mark_tutor.png";
    default:
        return "mark_tick.png";
    }
}
} // namespace

Letter::Letter(engine::Sprite* tileImage, engine::Label* letterLabel, engine::Label* numberLabel,
               engine::Label* multiplierLabel, engine::Sprite* multiplierBadge, engine::Sprite* numberBadge)
    : mTileImage(tileImage), mLetterLabel(letterLabel), mNumberLabel(numberLabel),
      mMultiplierLabel(multiplierLabel), mMultiplierBadge(multiplierBadge), mNumberBadge(numberBadge) {
    // Remembers where the tile stands now as its home for resetLocation. Fractions are cut off, so
    // a tile at 120.7 returns to 120.
    if (mTileImage != nullptr) {
        mHomeX = static_cast<int>(mTileImage->getPositionX());
        mHomeY = static_cast<int>(mTileImage->getPositionY());
    }
}

void Letter::setLetter(char letter) {
    mLetter = letter;
    if (mLetterLabel != nullptr) {
        mLetterLabel->setString(std::string(1, letter));
    }
}

void Letter::hide() {
    if (mTileImage != nullptr) {
        mTileImage->setVisible(false);
    }
    if (mLetterLabel != nullptr) {
        mLetterLabel->setVisible(false);
    }
    hideNumbers();
}

// Does not bring back the number that hide removed; showNumber must be called for that.
void Letter::show() {
    if (mTileImage != nullptr) {
        mTileImage->setVisible(true);
    }
    if (mLetterLabel != nullptr) {
        mLetterLabel->setVisible(true);
    }
}

void Letter::hideNumbers() {
    if (mNumberBadge != nullptr) {
        mNumberBadge->setVisible(false);
    }
    if (mNumberLabel != nullptr) {
        mNumberLabel->setVisible(false);
    }
}

void Letter::showNumber(int number) {
    if (mNumberBadge != nullptr) {
        mNumberBadge->setVisible(true);
    }
    if (mNumberLabel != nullptr) {
        mNumberLabel->setString(std::to_string(number));
        mNumberLabel->setVisible(true);
    }
}

void Letter::updateMultiplier(int multiplier) {
    mMultiplier = multiplier;
    if (mMultiplierBadge != nullptr) {
        mMultiplierBadge->setVisible(true);
    }
    if (mMultiplierLabel != nullptr) {
        mMultiplierLabel->setString(std::to_string(multiplier) + "x");
        mMultiplierLabel->setVisible(true);
    }
}

// The mark is stored even when no sprite can be made. The sprite is created once, as a child of
// the tile and placed by the tile's size, then reused for later marks.
void Letter::setMark(TileMark mark) {
    mMark = mark;
    if (mark != TileMark::NONE && mMarkImage == nullptr && mTileImage != nullptr) {
        mMarkImage = engine::Sprite::create(markPicture(mark));
        if (mMarkImage != nullptr) {
            const engine::Size tile = mTileImage->getContentSize();
            mMarkImage->setName("mark");
            mMarkImage->setPosition(MARK_X * tile.width, MARK_Y * tile.height);
            mTileImage->addChild(mMarkImage, MARK_Z);
        }
    }
    if (mMarkImage == nullptr)
        return;
    // Needed when an existing sprite changes from one mark to another. NONE skips it and only
    // hides the sprite, keeping it for the next mark.
    if (mark != TileMark::NONE)
        mMarkImage->setTexture(markPicture(mark));
    mMarkImage->setVisible(mark != TileMark::NONE);
}

engine::Color3B Letter::getColor() const {
    return mTileImage != nullptr ? mTileImage->getColor() : TileColor::WHITE;
}

void Letter::setColor(const engine::Color3B& color) {
    if (mTileImage != nullptr) {
        mTileImage->setColor(color);
    }
    // Comes after the tile is coloured, because setTextColor then reads the colour back from the
    // tile through getColor.
    if (!hasPicture()) {
        setTextColor(color);
    }
}

// Without its picture the tile is only its letter on the dark board, where the dark text colour
// vanishes: the letter then shows the tile's own colour (white, green or sky blue).
void Letter::setTextColor(const engine::Color3B& color) {
    if (mLetterLabel != nullptr) {
        mLetterLabel->setTextColor(engine::Color4B(hasPicture() ? color : getColor(), 255));
    }
}

// A missing tile sprite counts as having a picture, so setTextColor then uses the colour it was
// given. Only a sprite without a texture gives false.
bool Letter::hasPicture() const {
    return mTileImage == nullptr || mTileImage->getTexture() != nullptr;
}

bool Letter::isGreen() const {
    return getColor() == TileColor::GREEN;
}

// The colour compared is sky blue, whatever the method's name says.
bool Letter::isYellow() const {
    return getColor() == TileColor::SKY_BLUE;
}

void Letter::moveTo(int x, int y) {
    if (mTileImage != nullptr) {
        mTileImage->setPosition(static_cast<float>(x), static_cast<float>(y));
    }
}

void Letter::resetLocation() {
    moveTo(mHomeX, mHomeY);
}

// Without a tile sprite the rectangle is empty.
engine::Rect Letter::getRect() const {
    if (mTileImage == nullptr) {
        return {};
    }
    engine::Size size = mTileImage->getTextureRect().size;
    if (!hasPicture() && mLetterLabel != nullptr) {
        // The letter alone is what can be seen, and touched.
        size = mLetterLabel->getContentSize();
        // The label's content size does not include its scale, so it is applied here to match the
        // letter as drawn.
        size.width *= mLetterLabel->getScaleX();
        size.height *= mLetterLabel->getScaleY();
    }
    // The position is taken as the centre: a 40 by 20 tile at (100, 50) gives a rectangle starting
    // at (80, 40).
    const engine::Vec2 centre = mTileImage->getPosition();
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}
