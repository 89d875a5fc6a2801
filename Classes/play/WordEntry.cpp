#include "play/WordEntry.h"

#include "model/GameData.h"
#include "model/PlayRound.h"
#include "play/PlayLayout.h"
#include "play/PlayMotion.h"
#include "play/PlayScreenHost.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/AutomationDriver.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace {
// The report's red for the required word, dark enough for 4.5:1 on the paper at every class.
constexpr Color3B REQUIRED_WORD_INK(156, 28, 28);
// Bonus words on the used-words board: blue ink, apart from the bank's own dark grey words.
constexpr Color3B BONUS_WORD_INK(40, 100, 190);
void show(Node* node) {
    ScreenLayout::show(node, true);
}
void hide(Node* node) {
    ScreenLayout::show(node, false);
}
void tint(Node* node, const Color3B& color) {
    if (node)
        node->setColor(color);
}
// A rectangle scaled about its centre.
Rect scaledAboutCentre(const Rect& rect, float sx, float sy) {
    const float width = rect.size.width * sx;
    const float height = rect.size.height * sy;
    return Rect(rect.getMidX() - width / 2, rect.getMidY() - height / 2, width, height);
}
} // namespace

Letter* WordEntry::tile(int index) const {
    return index >= 0 && index < NUM_TILES ? mTiles[static_cast<size_t>(index)].get() : nullptr;
}

bool WordEntry::isValidWord() const {
    return mRound.isAcceptedWord(mWord.getWordString());
}

std::string WordEntry::spellByTouch(const std::string& word) const {
    AutomationDriver& driver = AutomationDriver::getInstance();
    for (char c : word) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Letter* tile = nullptr;
        for (const auto& candidate : mTiles) {
            if (candidate && candidate->getLetter() == letter && !candidate->isPartOfWord() &&
                candidate->getTileImage() && candidate->getTileImage()->isEffectivelyVisible()) {
                tile = candidate.get();
                break;
            }
        }
        if (!tile)
            return std::string("no visible tile left for the letter ") + letter;
        driver.tapNode(tile->getTileImage());
    }
    return "";
}

void WordEntry::populate(const std::string& letters) {
    mLetterBank.clear();
    for (int i = 0; i < NUM_TILES; ++i) {
        Letter* tile = mTiles[static_cast<size_t>(i)].get();
        if (!tile)
            continue;
        tile->setLetter(static_cast<size_t>(i) < letters.size() ? letters[static_cast<size_t>(i)] : ' ');
        mLetterBank.add(tile);
    }
    mLetterBank.reset();
    ScreenLayout::setText(mNodes.bank, letters);
}

void WordEntry::createTiles() {
    mWord.removeLetters();
    mLetterBank.clear();
    for (int i = 0; i < NUM_TILES; ++i) {
        const auto slot = static_cast<size_t>(i);
        if (mTiles[slot])
            mTiles[slot]->resetLocation();
        // Tiles live on whole-number positions, so a tile sent home lands where it started.
        if (Sprite* image = mNodes.tileImages[slot])
            image->setPosition(static_cast<float>(static_cast<int>(image->getPositionX())),
                               static_cast<float>(static_cast<int>(image->getPositionY())));
        mTiles[slot] = std::make_unique<Letter>(mNodes.tileImages[slot], mNodes.tileLetters[slot],
                                                mNodes.tileNumbers[slot], mNodes.tileMultipliers[slot],
                                                mNodes.edges[slot], mNodes.edgesB[slot]);
        mTiles[slot]->show();
    }
}

bool WordEntry::touchBegan(const Touch& touch) {
    if (mActiveTouchId != -1 && touch.getId() != mActiveTouchId)
        return false; // one finger spells at a time
    mActiveTouchId = touch.getId();
    const Vec2 world = touch.getLocation();
    mTouchedTile = NO_TILE;
    if (mHost.isLockerOpen())
        return true;
    if (mNodes.bottomGrid) {
        const Vec2 point = mNodes.bottomGrid->convertToNodeSpace(world);
        for (int i = 0; i < NUM_TILES; ++i) {
            Letter* tile = mTiles[static_cast<size_t>(i)].get();
            Sprite* image = tile ? tile->getTileImage() : nullptr;
            if (!image || !image->isVisible() || image->getParent() != mNodes.bottomGrid)
                continue;
            // The hit area is the tile as drawn.
            if (scaledAboutCentre(tile->getRect(), image->getScaleX(), image->getScaleY())
                    .containsPoint(point)) {
                mTouchedTile = i;
                return true;
            }
        }
    }
    if (mNodes.usedWordsBox) {
        const Vec2 point = mNodes.usedWordsBox->convertToNodeSpace(world);
        for (int i = 0; i < PlayNodes::NUM_USED_WORD_SLOTS; ++i) {
            UsedWord& slot = mUsedWordSlots[static_cast<size_t>(i)];
            if (!slot.getLabel() || slot.getLabel()->getParent() != mNodes.usedWordsBox ||
                !slot.getRect().containsPoint(point))
                continue;
            if (slot.isVisible())
                seedFromUsedWord(i);
            break;
        }
    }
    return true;
}

void WordEntry::seedFromUsedWord(int slot) {
    // Like tile touches, seeding waits while the X shows and ends with the level's time.
    if (mHost.isStrikeShown() || mRound.isTimeUp())
        return;
    mSharedGameData.addAchievement(GameData::WORD_DISPLAY_TOUCHED);
    mWord.removeLetters();
    for (char letter : mUsedWordSlots[static_cast<size_t>(slot)].getString()) {
        Letter* tile = mLetterBank.getLetter(letter);
        if (!tile)
            continue;
        mWord.add(tile);
        positionLetters();
    }
    judgeWord();
}

void WordEntry::judgeWord() {
    // The word's flags are recomputed after every change, and its tiles show them.
    mWord.setValid(isValidWord());
    mWord.setUsed(mRound.isUsedWord(mWord.getWordString()));
    mWord.setSpecialWord(mRound.isRequiredWord(mWord.getWordString()));
    mWord.showState();
}

void WordEntry::touchEnded(const Touch& touch) {
    if (touch.getId() != mActiveTouchId)
        return;
    mActiveTouchId = -1;
    if (!mHost.isLockerOpen() && !mHost.isStrikeShown())
        processLetterTouch();
    mTouchedTile = NO_TILE;
    ScreenLayout::show(mNodes.dragLettersMsg, mWord.size() == 0);
}

void WordEntry::touchCancelled(const Touch* touch) {
    if (touch && touch->getId() == mActiveTouchId)
        mActiveTouchId = -1;
    mTouchedTile = NO_TILE;
}

void WordEntry::processLetterTouch() {
    if (mRound.isTimeUp())
        return;
    Letter* tile = this->tile(mTouchedTile);
    if (tile) {
        if (tile->isPartOfWord()) {
            mWord.removeLetter(tile);
            mSharedGameData.addAchievement(GameData::LETTER_TAKEN_BACK);
        } else {
            mWord.add(tile);
        }
        PlayMotion::pressTile(tile->getTileImage());
    }
    positionLetters();
    judgeWord();
    mTouchedTile = NO_TILE;
}

void WordEntry::positionLetters() {
    tint(mNodes.hintCount, TileColor::DARK_GREY);
    tint(mNodes.lockerSprite, TileColor::DARK_GREY);
    hide(mNodes.pauseButton);
    const int n = std::min(mWord.size(), NUM_TILES);
    if (n == 0) {
        hide(mNodes.confirmButton);
        mHost.refreshPauseButton();
        tint(mNodes.lockerSprite, TileColor::WHITE);
        return;
    }
    const std::vector<float>& fractions = PlayLayout::LETTER_BOX_FRACTIONS[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i)
        moveToPositionInLetterBox(mWord.getLetterAtIndex(i), fractions[static_cast<size_t>(i)]);
    show(mNodes.confirmButton);
}

void WordEntry::moveToPositionInLetterBox(Letter* tile, float fraction) {
    if (!tile || !mNodes.letterBox)
        return;
    const float width = mNodes.letterBox->getContentSize().width * mNodes.letterBox->getScaleX();
    const float height = mNodes.letterBox->getContentSize().height * mNodes.letterBox->getScaleY();
    Vec2 target(mNodes.letterBox->getPositionX() - width / 2 + fraction * width,
                mNodes.letterBox->getPositionY() + height / 2);
    // The box and the tiles normally share a parent; otherwise carry the point across.
    Sprite* image = tile->getTileImage();
    Node* boxParent = mNodes.letterBox->getParent();
    Node* tileParent = image ? image->getParent() : nullptr;
    if (boxParent && tileParent && boxParent != tileParent)
        target = tileParent->convertToNodeSpace(boxParent->convertToWorldSpace(target));
    tile->moveTo(static_cast<int>(target.x), static_cast<int>(target.y));
}

void WordEntry::showLetters(bool shown) {
    for (auto& tile : mTiles) {
        if (tile && shown)
            tile->show();
        else if (tile)
            tile->hide();
    }
}

void WordEntry::bindUsedWordSlots() {
    for (int i = 0; i < PlayNodes::NUM_USED_WORD_SLOTS; ++i) {
        Label* label = mNodes.wordLabels[static_cast<size_t>(i)];
        if (label)
            label->disableShadow();
        mUsedWordSlots[static_cast<size_t>(i)].addLabel(label);
    }
}

void WordEntry::showBoard(bool shown) {
    // The tiles carry their letters, numbers and edges as children: hiding the tile keeps their
    // state for when the board comes back.
    for (Sprite* tile : mNodes.tileImages)
        ScreenLayout::show(tile, shown);
    const size_t words =
        std::min(mRound.foundWords().size(), static_cast<size_t>(PlayNodes::NUM_USED_WORD_SLOTS));
    for (size_t i = 0; i < words; ++i)
        ScreenLayout::show(mNodes.wordLabels[i], shown);
    // The notepad goes with its words: on a squat screen the locker is narrower than it.
    ScreenLayout::show(mNodes.usedWordsBox, shown);
}

void WordEntry::clearUsedWords() {
    for (Label* label : mNodes.wordLabels)
        hide(label);
    mRound.clearFoundWords();
}

void WordEntry::showUsedWord(size_t count) {
    // A 19th and later word is counted but has no slot.
    Label* label =
        count >= 1 && count <= PlayNodes::NUM_USED_WORD_SLOTS ? mNodes.wordLabels[count - 1] : nullptr;
    if (!label)
        return;
    const std::string& word = mRound.foundWords().at(count - 1);
    label->setString(word);
    label->setVisible(true);
    // The required word in the report's red (white, the tiles' text colour, would vanish on the
    // paper), bonus words in blue, the bank's other words dark grey. Set each time: a slot may
    // have held another word earlier in this screen's life.
    Color3B ink = TileColor::DARK_GREY;
    if (mRound.isBonusWord(word))
        ink = BONUS_WORD_INK;
    else if (word == mSharedGameData.getRequiredWord())
        ink = REQUIRED_WORD_INK;
    label->setTextColor(Color4B(ink, 255));
}
