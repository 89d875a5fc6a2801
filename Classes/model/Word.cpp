/*
 * Keeps the spelled word as a stack of tiles: add() puts one on the end, and the removing methods
 * take them off from the end and send them home. The judgement flags are set from outside, and
 * showState() turns them into colours and marks.
 */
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
    // Without this check a tile that is not in the word would empty it, as the loop stops early
    // only on that tile.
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

// Unlike removeLetter() this also clears the flags, and it leaves the letters' text colour as it
// is.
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
            // Multipliers add up: tiles of 2 and 3 give 5, not 6.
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

void Word::showState() {
    engine::Color3B tile = TileColor::WHITE;
    engine::Color3B text = TileColor::DARK_GREY;
    TileMark mark = TileMark::NONE;
    // Used is tested first, so a required word already played shows as used.
    if (mValid && mUsed) {
        tile = TileColor::USED_GREEN;
        mark = TileMark::USED;
    } else if (mValid && mSpecialWord) {
        tile = TileColor::REQUIRED_GREEN;
        text = TileColor::WHITE;
        mark = TileMark::REQUIRED;
    } else if (mValid) {
        tile = TileColor::GREEN;
        mark = TileMark::VALID;
    }
    for (Letter* letter : mTiles) {
        letter->setColor(tile);
        letter->setTextColor(text);
        letter->setMark(mark);
    }
}

void Word::setTextColor(const engine::Color3B& color) {
    for (Letter* tile : mTiles) {
        tile->setTextColor(color);
    }
}
