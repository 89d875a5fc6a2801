#pragma once

#include "engine/Types.h"

#include <string>
#include <vector>

class Letter;

// The word being spelled: tiles in the order touched, and the judgement flags.
class Word {
public:
    void add(Letter* tile);
    // Takes tiles off the end back to and including tile, sending each home.
    void removeLetter(Letter* tile);
    void removeLetters();
    void reset();

    std::string getWordString() const;
    int size() const { return static_cast<int>(mTiles.size()); }
    Letter* getLetterAtIndex(int index) const;
    const std::vector<Letter*>& getLetters() const { return mTiles; }
    // Sum of the multipliers above 1 on the word's tiles; 1 when there are none.
    int calculateMultiplier() const;

    void setColor(const engine::Color3B& color);
    void setTextColor(const engine::Color3B& color);
    // Colours and marks the word's tiles from its flags: white for no word, green with a tick for a
    // valid new word, deep green with white letters and a star for the required word, dull green
    // with a ring for a word already used.
    void showState();

    void setValid(bool valid) { mValid = valid; }
    bool isValid() const { return mValid; }
    void setUsed(bool used) { mUsed = used; }
    bool isUsed() const { return mUsed; }
    void setSpecialWord(bool special) { mSpecialWord = special; }
    bool isSpecialWord() const { return mSpecialWord; }

private:
    void sendHome(Letter* tile);
    std::vector<Letter*> mTiles;
    bool mValid = false;
    bool mUsed = false;
    bool mSpecialWord = false;
};
