#include "model/Word.h"

#include "model/Letter.h"

#include <algorithm>

void Word::add(Letter* tile) {
    mTiles.push_back(tile);
    tile->setPartOfWord(true);
}

void Word::sendHome(Letter* tile) {
    tile->setColor(TileColor::WHITE);
    tile->setMark(TileMark::NONE);
    tile->setPartOfWord(false);
    tile->resetLocation();
}

void Word::removeLetter(Letter* tile) {
    if (std::find(mTiles.begin(), mTiles.end(), tile) == mTiles.end()) {
        return;
    }
    while (!mTiles.empty()) {
        Letter* last = mTiles.back();
        mTiles.pop_back();
        last->setTextColor(TileColor::DARK_GREY);
        sendHome(last);
        if (last == tile) {
            break;
        }
    }
}

void Word::removeLetters() {
    while (!mTiles.empty()) {
        sendHome(mTiles.back());
        mTiles.pop_back();
    }
    reset();
}

void Word::reset() {
    mValid = false;
    mUsed = false;
    mSpecialWord = false;
}

std::string Word::getWordString() const {
    std::string word;
    for (const Letter* tile : mTiles) {
        word += tile->getLetter();
    }
    return word;
}

Letter* Word::getLetterAtIndex(int index) const {
    if (index < 0 || index >= size()) {
        return nullptr;
    }
    return mTiles[static_cast<size_t>(index)];
}

int Word::calculateMultiplier() const {
    int multiplier = 0;
    for (const Letter* tile : mTiles) {
        if (tile->getMultiplier() > 1) {
            multiplier += tile->getMultiplier();
        }
    }
    return multiplier > 0 ? multiplier : 1;
}

void Word::setColor(const engine::Color3B& color) {
    for (Letter* tile : mTiles) {
        tile->setColor(color);
    }
}

void Word::showMarks() {
    const TileMark mark = !mValid ? TileMark::NONE : mUsed ? TileMark::USED : TileMark::VALID;
    for (Letter* tile : mTiles) {
        tile->setMark(mark);
    }
}

void Word::setTextColor(const engine::Color3B& color) {
    for (Letter* tile : mTiles) {
        tile->setTextColor(color);
    }
}
