/*
 * Finds tiles by letter for the word being spelled and puts the bank back to its neutral look; the
 * three letter lookups share one scan in slot order and differ only in the extra test they pass
 * in.
 */
#include "model/LetterBank.h"

#include "model/Letter.h"

namespace {

template <class Accept> Letter* firstFreeTile(const std::vector<Letter*>& tiles, char letter, Accept accept) {
    for (Letter* tile : tiles) {
        // A repeated letter gives its first free tile again and again until the caller marks that
        // tile as part of the word.
        if (tile->getLetter() == letter && !tile->isPartOfWord() && accept(*tile)) {
            return tile;
        }
    }
    return nullptr;
}

} // namespace

Letter* LetterBank::getLetter(char letter) const {
    return firstFreeTile(mTiles, letter, [](const Letter&) { return true; });
}

Letter* LetterBank::getNonGreenLetter(char letter) const {
    return firstFreeTile(mTiles, letter, [](const Letter& tile) { return !tile.isGreen(); });
}

Letter* LetterBank::getNonYellowLetter(char letter) const {
    return firstFreeTile(mTiles, letter, [](const Letter& tile) { return !tile.isYellow(); });
}

Letter* LetterBank::getLetterAtIndex(int index) const {
    if (index < 0 || index >= getSize()) {
        return nullptr;
    }
    // The range check must come first, since a negative index would become a huge size_t here.
    return mTiles[static_cast<size_t>(index)];
}

std::string LetterBank::getString() const {
    std::string letters;
    for (const Letter* tile : mTiles) {
        letters += tile->getLetter();
    }
    return letters;
}

void LetterBank::reset() {
    for (Letter* tile : mTiles) {
        tile->setColor(TileColor::WHITE);
        tile->setTextColor(TileColor::DARK_GREY);
        tile->setMark(TileMark::NONE);
        tile->hideNumbers();
    }
}
