#pragma once

#include "model/Letter.h"
#include "model/LetterBank.h"
#include "model/UsedWord.h"
#include "model/Word.h"
#include "play/PlayNodes.h"

#include "engine/Types.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Touch;
}
class PlayRound;
class PlayScreenHost;

// Spelling by touch: the seven tiles of the bank, the word being spelled in the letter box, and
// seeding a new word from one already found. After every change the word is judged by the round
// and its tiles coloured.
class WordEntry {
public:
    static constexpr int NUM_TILES = PlayNodes::NUM_TILES;
    static constexpr int NO_TILE = NUM_TILES;

    WordEntry(PlayScreenHost& host, PlayNodes& nodes, PlayRound& round)
        : mHost(host), mNodes(nodes), mRound(round) {}
    WordEntry(const WordEntry&) = delete;
    WordEntry& operator=(const WordEntry&) = delete;

    // createLetterBank: the seven tiles from the layout's nodes, shown.
    void createTiles();
    // The used-word slots on their labels.
    void bindUsedWordSlots();
    // The bank's letters on the tiles, in slot order.
    void populate(const std::string& letters);

    bool touchBegan(const engine::Touch& touch);
    void touchEnded(const engine::Touch& touch);
    void touchCancelled(const engine::Touch* touch);
    void processLetterTouch();
    // Sets the word's valid, used and required flags and shows them on its tiles.
    void judgeWord();
    void positionLetters();
    void moveToPositionInLetterBox(Letter* tile, float fraction);
    void showLetters(bool shown);
    // Spells word by touching visible tiles in order; "" on success, else why it could not.
    std::string spellByTouch(const std::string& word) const;

    // The count-th word found in its slot (a 19th and later has none).
    void showUsedWord(size_t count);
    // Empties the used-words box and the round's found words.
    void clearUsedWords();
    // The tiles and the found words, hidden under a panel and back.
    void showBoard(bool shown);

    Letter* tile(int index) const;
    Word& word() { return mWord; }
    const Word& word() const { return mWord; }
    LetterBank& letterBank() { return mLetterBank; }
    const LetterBank& letterBank() const { return mLetterBank; }

private:
    void seedFromUsedWord(int slot);
    bool isValidWord() const;

    PlayScreenHost& mHost;
    PlayNodes& mNodes;
    PlayRound& mRound;
    std::array<std::unique_ptr<Letter>, NUM_TILES> mTiles;
    LetterBank mLetterBank;
    Word mWord;
    std::array<UsedWord, PlayNodes::NUM_USED_WORD_SLOTS> mUsedWordSlots;
    int mTouchedTile = NO_TILE;
    int mActiveTouchId = -1;
};
