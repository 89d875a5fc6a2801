#include "play/ResumeChoices.h"

#include "app/MusicManager.h"
#include "model/GameData.h"
#include "play/GameScene.h"
#include "ui/ScreenLayout.h"
#include "ui/TouchShield.h"

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

#include <utility>

using namespace engine;

namespace {
// The question's button says what it does: the saved game is thrown away, whichever choice asked.
constexpr const char* DISCARD_BUTTON = "btn_discard.png";

void playSound(MusicManager::SoundEffect effect) {
    MusicManager::getInstance()->playSoundEffect(effect);
}
} // namespace

bool ResumeChoices::dismissDialog() {
    if (!mDialog.isShown())
        return false;
    mDialog.dismiss();
    return true;
}

void ResumeChoices::tellNothingSaved() {
    mDialog.tellNothingSaved(&mScreen, [this] { mScreen.startNewGame(-1); });
}

void ResumeChoices::attach() {
    Node* panel = mNodes.resumeBG;
    TouchShield::attach(panel, [panel](const Vec2& point) { return TouchShield::isOn(panel, point); });
}

void ResumeChoices::show(bool shown) {
    ScreenLayout::show(mNodes.resumeBG, shown);
    ScreenLayout::showItem(mNodes.resumeButton, shown);
    ScreenLayout::showItem(mNodes.newGameButton, shown);
    ScreenLayout::showItem(mNodes.continueButton, shown);
    mScreen.setTouchEnabled(!shown);
    if (shown)
        mScreen.showRules();
}

void ResumeChoices::newGame() {
    playSound(MusicManager::CLICK);
    askBeforeDiscarding(DISCARD_BUTTON, [this] { startOver(); });
}

void ResumeChoices::startOver() {
    mSharedGameData.setLevel(0);
    show(false);
    mSharedGameData.setInProgress(0);
    ScreenLayout::setText(mNodes.level, "LEVEL 1");
    mScreen.initialize();
}

void ResumeChoices::continueGame() {
    // After the first level CONTINUE goes on with the saved game as RESUME does: the level in
    // progress as it was (a fresh bank and the full time would replay a level going badly for
    // free), or the next level when the report was shown.
    if (mSharedGameData.getLevel() > 0) {
        mScreen.onResumeSelected(nullptr);
        return;
    }
    playSound(MusicManager::CLICK);
    // On the first level there is no next level to go on with: continuing starts a new game.
    askBeforeDiscarding(DISCARD_BUTTON, [this] {
        show(false);
        mScreen.startNewGame(-1);
    });
}

void ResumeChoices::askBeforeDiscarding(const char* buttonImage, std::function<void()> discard) {
    const GameData& record = mSharedGameData;
    if (record.isInProgress() != 1) {
        discard();
        return;
    }
    mDialog.askBeforeDiscarding(&mScreen, record.getLevel() + 1, record.getTotalScore(), buttonImage,
                                std::move(discard));
}
