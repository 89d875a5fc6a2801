/*
 * Carries a strike from the moment it is counted to what follows it. Adding one stops the clock,
 * updates the round, shows the X and schedules its end under one key. The end then chooses between
 * the hall pass, the end of the game, more play and the level's completion. The round holds the
 * strike count and the time, while the nodes only display them.
 */
#include "play/StrikeFlow.h"

#include "app/MusicManager.h"
#include "play/GameScene.h"
#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <cstdio>
#include <initializer_list>

using namespace engine;

namespace {
constexpr const char* END_KEY = "strikeEnd";
constexpr float LEVEL_COMPLETE_AFTER_STRIKE_DELAY = 1.0f;

void show(Node* node, bool shown = true) {
    ScreenLayout::show(node, shown);
}

// Pads to at least two digits: 7 gives "07", while 125 stays "125".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02i", value);
    return text;
}
} // namespace

// The strike is added whatever the verdict, which only picks the caption; ACCEPTED would show the
// X without one.
void StrikeFlow::strikeWord(PlayRound::Verdict verdict) {
    add(STRIKE_SECONDS);
    switch (verdict) {
    case PlayRound::Verdict::ALREADY_USED:
        show(mNodes.bigXUsed);
        break;
    case PlayRound::Verdict::INVALID:
        show(mNodes.bigXInvalid);
        break;
    case PlayRound::Verdict::TOO_SHORT:
        show(mNodes.bigXTwo);
        break;
    case PlayRound::Verdict::ACCEPTED:
        break;
    }
}

void StrikeFlow::strikeMissedRequiredWord() {
    mScreen.updateMessage(PlayRound::YOU_MISSED);
    show(mNodes.bigXRequired);
    ScreenLayout::setText(mNodes.missedWord, mRound.requiredWord());
    show(mNodes.missedWord);
    add(MISSED_REQUIRED_SECONDS);
}

void StrikeFlow::add(float seconds) {
    mScreen.pauseTimer();
    // The round is told about the hall pass and versus play as they stand now; end() asks the
    // screen again when the X goes.
    mRound.addStrike(mScreen.isHallPassEnabled(), mScreen.isVersus());
    show(mNodes.bigX);
    // Pausing and leaving wait for the X's end: their buttons go with it.
    ScreenLayout::showItem(mNodes.pauseButton, false);
    ScreenLayout::showItem(mNodes.mainMenuButton, false);
    refreshMarks();
    mScreen.updateLevelResults();
    // The key lets cancel() drop the pending end and lets isShown() find it when the layout has no
    // X.
    mScreen.scheduleOnce([this](float) { end(); }, seconds, END_KEY);
    MusicManager::getInstance()->playSoundEffect(MusicManager::STRIKE);
}

// Redraws from the round's count, so call it after each change: a count of 2 shows the first two
// marks, and 0 or anything above 3 shows none.
void StrikeFlow::refreshMarks() {
    const int strikes = mRound.strikes();
    show(mNodes.strike1, strikes >= 1 && strikes <= 3);
    show(mNodes.strike2, strikes >= 2 && strikes <= 3);
    show(mNodes.strike3, strikes == 3);
    if (mScreen.isVersus())
        mScreen.updatePlayerStrikes();
}

bool StrikeFlow::isShown() const {
    // A layout without its X still has the strike's pending end.
    return mNodes.bigX ? ScreenLayout::isShown(mNodes.bigX) : mScreen.isScheduled(END_KEY);
}

void StrikeFlow::cancel() {
    mScreen.unschedule(END_KEY);
}

// Cancelling first keeps the timer from running this a second time when a touch has ended the X
// early.
void StrikeFlow::end() {
    cancel();
    if (mScreen.isLeaving())
        return;
    // The tournament's clock kept running while the round's stood still, so the round takes its
    // time from there before the checks below read it.
    if (mScreen.isVersus()) {
        mRound.setTimeRemaining(mScreen.tournamentTimeLeftForRound());
        ScreenLayout::setText(mNodes.gameTimer, twoDigits(mRound.timeRemaining()));
    }
    // Tested before the third strike, so a hall pass comes ahead of the game over. The X stays up
    // here; endForgiven() hides it.
    if (mScreen.isHallPassEnabled()) {
        mScreen.runHallPassAnimation();
        return;
    }
    if (mRound.isThirdStrike()) {
        mScreen.pauseTimer();
        if (mScreen.isVersus())
            mScreen.showResultsDialog();
        else
            mScreen.handleGameOver();
        return;
    }
    hideCross();
    if (mRound.timeRemaining() > 0) {
        show(mNodes.helpMessage, false);
        mScreen.resumeTimer();
        mScreen.showPlayControls();
        mScreen.updateMessage(PlayRound::WORDS_TO_GO);
    } else {
        goOn();
    }
}

// The round changes first because the marks are drawn from its count.
void StrikeFlow::remove() {
    mRound.removeStrike();
    refreshMarks();
    mScreen.updateLevelResults();
}

// Leaves the strike count alone: it only clears the X and restarts the clock, or finishes the
// level if no time is left.
void StrikeFlow::endForgiven() {
    hideCross();
    show(mNodes.helpMessage, false);
    mScreen.updateMessage(PlayRound::WORDS_TO_GO);
    if (mScreen.isVersus()) {
        mRound.setTimeRemaining(mScreen.tournamentTimeLeftForRound());
        ScreenLayout::setText(mNodes.gameTimer, twoDigits(mRound.timeRemaining()));
    }
    if (mRound.timeRemaining() > 0)
        mScreen.resumeTimer();
    else
        goOn();
}

// Reached with no time left. Solo free play completes the level a second later; other modes just
// keep the clock stopped.
void StrikeFlow::goOn() {
    mScreen.pauseTimer();
    if (mScreen.isSoloFreePlay())
        mScreen.scheduleLevelComplete(LEVEL_COMPLETE_AFTER_STRIKE_DELAY);
}

void StrikeFlow::hideCross() {
    for (Node* node : std::initializer_list<Node*>{mNodes.bigX, mNodes.bigXRequired, mNodes.bigXUsed,
                                                   mNodes.bigXInvalid, mNodes.bigXTwo})
        show(node, false);
}
