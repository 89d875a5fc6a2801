#pragma once

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

// Colours that carry a tile's state on screen.
namespace TileColor {
inline constexpr engine::Color3B WHITE{255, 255, 255};
inline constexpr engine::Color3B GREEN{0, 255, 0};
inline constexpr engine::Color3B SKY_BLUE{135, 206, 250};
inline constexpr engine::Color3B DARK_GREY{61, 62, 66};
// The word being spelled keeps the green hue in every state and tells them apart by lightness as
// well: the required word deep (white letters), a word already used dull.
inline constexpr engine::Color3B REQUIRED_GREEN{0, 128, 0};
inline constexpr engine::Color3B USED_GREEN{120, 190, 120};
} // namespace TileColor

// A tile's state shown by a shape as well, for players who cannot tell the colours apart: a tick
// on a valid new word, a star on the required word, a ring on a word already used, a mortarboard
// on the tutor's letters.
enum class TileMark { NONE, VALID, USED, REQUIRED, TUTOR };

// One letter tile of the bank. The nodes come from the play screen's layout and stay owned by the
// scene graph; the tile only drives them.
class Letter {
public:
    Letter(engine::Sprite* tileImage, engine::Label* letterLabel, engine::Label* numberLabel,
           engine::Label* multiplierLabel, engine::Sprite* multiplierBadge, engine::Sprite* numberBadge);

    void setLetter(char letter);
    char getLetter() const { return mLetter; }
    bool isPartOfWord() const { return mPartOfWord; }
    void setPartOfWord(bool partOfWord) { mPartOfWord = partOfWord; }

    void hide();
    void show();
    void hideNumbers();
    void showNumber(int number);
    void updateMultiplier(int multiplier);
    int getMultiplier() const { return mMultiplier; }

    engine::Color3B getColor() const;
    void setColor(const engine::Color3B& color);
    void setTextColor(const engine::Color3B& color);
    // A corner mark on the tile, made on first use; NONE hides it.
    void setMark(TileMark mark);
    TileMark getMark() const { return mMark; }
    // False when the tile picture could not be loaded: the letter then keeps readable by itself.
    bool hasPicture() const;
    bool isGreen() const;
    // Sky blue marks a tutor tile; the name is the one the play screen uses.
    bool isYellow() const;

    void moveTo(int x, int y);
    void resetLocation();
    int getHomeX() const { return mHomeX; }
    int getHomeY() const { return mHomeY; }
    engine::Rect getRect() const;

    engine::Sprite* getTileImage() const { return mTileImage; }
    engine::Label* getLetterLabel() const { return mLetterLabel; }
    engine::Label* getNumberLabel() const { return mNumberLabel; }
    engine::Label* getMultiplierLabel() const { return mMultiplierLabel; }
    engine::Sprite* getMultiplierBadge() const { return mMultiplierBadge; }
    engine::Sprite* getNumberBadge() const { return mNumberBadge; }

private:
    engine::Sprite* mTileImage;
    engine::Label* mLetterLabel;
    engine::Label* mNumberLabel;
    engine::Label* mMultiplierLabel;
    engine::Sprite* mMultiplierBadge;
    engine::Sprite* mNumberBadge;
    char mLetter = ' ';
    bool mPartOfWord = false;
    int mHomeX = 0;
    int mHomeY = 0;
    int mMultiplier = 1;
    TileMark mMark = TileMark::NONE;
    engine::Sprite* mMarkImage = nullptr; // child of the tile picture
};
