#pragma once

#include <string>
#include <vector>

class Letter;

// The seven tiles of the level, in slot order. Tiles are owned by the play screen.
class LetterBank {
public:
    void add(Letter* tile) { mTiles.push_back(tile); }
    void clear() { mTiles.clear(); }
    int getSize() const { return static_cast<int>(mTiles.size()); }

    // First tile with that letter that is not in the word; nullptr when there is none.
    Letter* getLetter(char letter) const;
    Letter* getNonGreenLetter(char letter) const;
    Letter* getNonYellowLetter(char letter) const;
    Letter* getLetterAtIndex(int index) const;
    std::string getString() const;
    // White tiles, dark grey text, numbers hidden; multipliers stay.
    void reset();

    void setHintCount(int count) { mHintCount = count; }
    int getHintCount() const { return mHintCount; }

private:
    std::vector<Letter*> mTiles;
    int mHintCount = 0;
};
