/*
 * Implements the parts of the shared game record that need more than a plain accessor. The text
 * setters store a score or time together with its parsed number, and configureForNewGame and
 * nextLevel reset scores through them so both forms agree. Achievements are collected only in
 * graduation mode, and tip flags decide which hint comes next.
 */
#include "model/GameData.h"

#include <algorithm>
#include <cstdlib>

GameData mSharedGameData;

GameData::GameData() {
    mLevelAchievements.fill(HINT_OR_TUTOR_USED);
}

// Text that does not start with a number parses as 0. The int overload changes only the number, so
// the text can then differ from it.
void GameData::setTimeRemaining(const std::string& seconds) {
    mTimeRemainingStr = seconds;
    mTimeRemaining = std::atoi(seconds.c_str());
}

void GameData::setRoundScore(const std::string& score) {
    mRoundScoreStr = score;
    mRoundScore = std::atoi(score.c_str());
}

void GameData::setTotalScore(const std::string& score) {
    mTotalScoreStr = score;
    mTotalScore = std::atoi(score.c_str());
}

void GameData::configureForNewGame() {
    mHints = 3;
    mLevel = 0;
    mStrikes = 0;
    setTotalScore("0");
    setRoundScore("0");
    mHintsUsed = 0;
}

// Clears the per-level values only: the total score, strikes and level number stay as they are.
void GameData::nextLevel() {
    setRoundScore("0");
    mHintsUsed = 0;
    mLetterBank = "BLANK";
    mInProgress = 1;
}

void GameData::addAchievement(Achievements achievement) {
    if (mMode != GRADUATION_MODE) {
        return;
    }
    // Repeats are kept for FOUR_LETTER_WORD alone, because count4LetterWords counts its entries;
    // other achievements are stored once.
    if (achievement == FOUR_LETTER_WORD || !matchAchievement(achievement)) {
        mAchievements.push_back(achievement);
    }
}

bool GameData::matchAchievement(Achievements achievement) const {
    return std::find(mAchievements.begin(), mAchievements.end(), achievement) != mAchievements.end();
}

int GameData::count4LetterWords() const {
    return static_cast<int>(std::count(mAchievements.begin(), mAchievements.end(), FOUR_LETTER_WORD));
}

void GameData::clearAchievements() {
    if (mMode == GRADUATION_MODE) {
        mAchievements.clear();
    }
}

GameData::Achievements GameData::getAchievementForLevel(int level) const {
    if (level < 0 || level >= NUM_GRADE_LEVELS) {
        return HINT_OR_TUTOR_USED;
    }
    return mLevelAchievements[level];
}

void GameData::markHintAsShown(HintDialogData::Hints tip) {
    setHintShown(tip, true);
}

// The tip comes from saved data and lines of code alike: checked as a number against the table.
bool GameData::isHintShown(HintDialogData::Hints tip) const {
    const int index = static_cast<int>(tip);
    return index >= 0 && index < HintDialogData::NUM_HINTS && mHintFlags[size_t(index)] != 0;
}

void GameData::setHintShown(HintDialogData::Hints tip, bool shown) {
    const int index = static_cast<int>(tip);
    if (index >= 0 && index < HintDialogData::NUM_HINTS) {
        mHintFlags[size_t(index)] = shown ? 1 : 0;
    }
}

// Picks the lowest tip not yet shown: with TIP_0 and TIP_1 marked, TIP_2 is next. Once LAST_TIP
// has been shown it is returned at once, even if earlier tips remain.
GameData::HintDialogData::Hints GameData::getHintToShow() const {
    if (isHintShown(HintDialogData::LAST_TIP)) {
        return HintDialogData::LAST_TIP;
    }
    for (int tip = 0; tip < HintDialogData::LAST_TIP; ++tip) {
        if (mHintFlags[tip] == 0) {
            return static_cast<HintDialogData::Hints>(tip);
        }
    }
    return HintDialogData::LAST_TIP;
}
