/*
 * Puts the two versus dialogs over the play screen and takes them down again. Both show methods
 * get a scaled and placed board from createBox, fill it and add it to the screen node; mResults
 * and mWaiting then tell which is up. While the results show, a timer on the screen node passes
 * the tournament's remaining time to updateCountdown. closeTop takes down one dialog per call and
 * gives the screen its touches back once neither is left.
 */
#include "versus/VersusDialogs.h"

#include "TournamentService.h"
#include "app/GamesCatalog.h"
#include "app/NativeUtils.h"
#include "dialogs/DialogBox.h"
#include "play/PlayScreenHost.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Label.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {
constexpr const char* DIALOG_BACKGROUND = "dialog2.png";
constexpr const char* DIALOG_FONT = "Assets/EraserRegular.ttf";
constexpr const char* COUNTDOWN_KEY = "tournamentCountdown";
constexpr int DIALOG_Z = 100;
constexpr int WORDS_PER_COLUMN = 8;
constexpr float FIRST_WORD_Y = 0.62f;
constexpr Color3B MISSED_RED{255, 0, 0};

// Pixels on the 1080x1920 display; the type scale keeps the proportion elsewhere.
constexpr float TITLE_SIZE = 40.0f;
constexpr float WORD_SIZE = 24.0f;
constexpr float TEXT_SIZE = 40.0f;

// The size of text in box (already scaled to the screen) that shows as referencePixels would.
float sizeInBox(const DialogBox& box, float referencePixels) {
    return TypeScale::sizeFor(DIALOG_FONT, referencePixels, box.getScaleX());
}
} // namespace

VersusDialogs::VersusDialogs(PlayScreenHost& host) : mHost(host) {}

VersusDialogs::~VersusDialogs() {
    // The timer's lambda holds this object, so it must not stay on a screen that lives longer.
    if (Node* screen = mHost.screenNode())
        screen->unschedule(COUNTDOWN_KEY);
}

DialogBox* VersusDialogs::createBox(const char* name) {
    Node* screen = mHost.screenNode();
    DialogBox* box = screen ? DialogBox::dialogBoxWithFile(DIALOG_BACKGROUND) : nullptr;
    if (!box)
        return nullptr;
    box->setName(name);
    box->initDialogBasic();
    // The scale has to be set before any text is made, because sizeInBox reads it to choose the
    // font size.
    box->setScale(box->screenFitScale()); // keeps the board's shape on every display
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The point is worked out in world coordinates and then turned into the screen node's own.
    // With origin (0, 0) and 1080x1920 visible it is (540, 710.4).
    box->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height * 0.37f)));
    return box;
}

void VersusDialogs::showResultsDialog() {
    // A call while the results are up must not add a second box, timer or ad.
    if (mResults)
        return;
    if (NativeUtils::isSignedIn())
        NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::VERSUS_FINISHED));
    mHost.setDialogOpen(true);
    mHost.setTouchEnabled(false);
    DialogBox* box = createBox(RESULTS_NAME);
    if (!box)
        return;
    box->addTitle(DIALOG_FONT, "Words missed", sizeInBox(*box, TITLE_SIZE), Color3B::WHITE);
    addMissedWords(*box);
    // Holds no text until the first updateCountdown. The anchor on its right edge keeps that edge
    // in place as the digits change.
    mCountdown = Label::createWithTTF("", DIALOG_FONT, sizeInBox(*box, TEXT_SIZE));
    if (mCountdown) {
        mCountdown->setAnchorPoint(Vec2(1.0f, 0.5f));
        mCountdown->setPosition(0.9f * box->getWidth(), 0.9f * box->getHeight());
        box->addChild(mCountdown);
    }
    mHost.screenNode()->addChild(box, DIALOG_Z);
    mResults = box;
    mHost.screenNode()->schedule(
        [this](float) { updateCountdown(nextpeer::TournamentService::getInstance().timeLeftInTournament()); },
        1.0f, COUNTDOWN_KEY);
    NativeUtils::showAd();
}

void VersusDialogs::addMissedWords(DialogBox& box) {
    const std::vector<std::string>& used = mHost.usedWords();
    const float size = sizeInBox(box, WORD_SIZE);
    const float width = box.getWidth();
    int index = 0;
    for (const std::string& word : mHost.bankWords()) {
        // Words are compared exactly, letter case included.
        if (std::find(used.begin(), used.end(), word) != used.end())
            continue;
        Label* label = Label::createWithTTF(word, DIALOG_FONT, size);
        if (!label)
            continue;
        label->setTextColor(Color4B(MISSED_RED));
        // Eight words fill each of the first two columns and the third takes all the rest: index 9
        // gives column 1, row 1; index 19 gives column 2, row 3; index 30 gives column 2, row 14.
        const int column = std::min(index / WORDS_PER_COLUMN, 2);
        const int row = column < 2 ? index % WORDS_PER_COLUMN : index - 2 * WORDS_PER_COLUMN;
        const float x = column == 0 ? 0.1f * width : column == 1 ? 0.5f * width : 0.9f * width;
        // The columns are aligned left, centre and right, so the outer ones stay within 10% and
        // 90% of the width.
        label->setAnchorPoint(Vec2(column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f, 1.0f));
        label->setPosition(x, FIRST_WORD_Y * box.getHeight() -
                                  static_cast<float>(row) * label->getContentSize().height);
        box.addChild(label);
        // Counts only labels that were made, so a skipped word leaves no gap.
        ++index;
    }
}

void VersusDialogs::updateCountdown(int secondsLeft) {
    if (!mCountdown)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%02i", std::max(0, secondsLeft));
    mCountdown->setString(text);
    mCountdown->setVisible(true);
}

bool VersusDialogs::closeTop() {
    if (mResults) {
        if (Node* screen = mHost.screenNode())
            screen->unschedule(COUNTDOWN_KEY);
        // The label is a child of the box and goes with it, so the plain pointer must be dropped
        // first.
        mCountdown = nullptr;
        RefPtr<DialogBox> closing = std::move(mResults);
        closing->removeFromParent();
        NativeUtils::hideAd();
    } else if (mWaiting) {
        RefPtr<DialogBox> closing = std::move(mWaiting);
        closing->removeFromParent();
    } else {
        return false;
    }
    // With both dialogs up, the first call closes the results and the screen stays blocked until a
    // second call closes the notice.
    if (!mResults && !mWaiting) {
        mHost.setDialogOpen(false);
        mHost.setTouchEnabled(true);
    }
    return true;
}

void VersusDialogs::showWaitingDialog(const std::string& text) {
    if (mWaiting)
        return;
    DialogBox* box = createBox(WAITING_NAME);
    if (!box)
        return;
    // Set only once the box exists, so a failed create leaves the screen as it was.
    mHost.setDialogOpen(true);
    box->addLabel(DIALOG_FONT, text, sizeInBox(*box, TEXT_SIZE));
    box->setLabelColor(Color3B::WHITE);
    mHost.screenNode()->addChild(box, DIALOG_Z);
    mWaiting = box;
}
