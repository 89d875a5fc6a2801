/*
 * Animates the rewards over the play screen. create() builds the two hidden nodes, addTo() gives
 * them to the screen, and the two flight methods then start them; without their node or a screen
 * those do nothing. A flight first stops the one before it on the same node, and hides the node
 * when it ends. Nothing here pays or scores.
 */
#include "play/BonusFlights.h"

#include "ui/CustomSprite.h"
#include "ui/ScreenLayout.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
constexpr const char* UI_FONT = "norwester.ttf";
constexpr float BONUS_FONT_SIZE = 40.0f;
} // namespace

BonusFlights::BonusFlights(PlayNodes& nodes) : mNodes(nodes) {}

BonusFlights::~BonusFlights() = default;

void BonusFlights::create() {
    // Null when the sprite cannot be made; the later methods test for it.
    mApple = Sprite::create("Assets/apple.png");
    if (mApple) {
        mApple->setName("appleBonus");
        mApple->setVisible(false);
        mApple->setOverlay(true); // flies over the screen for a moment
        mAppleLabel = Label::createWithTTF("2x", UI_FONT, BONUS_FONT_SIZE);
        if (mAppleLabel) {
            const Size size = mApple->getContentSize();
            mAppleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
            // A child's position counts from its parent's lower left corner, so half the size is
            // the middle.
            mAppleLabel->setPosition(size.width / 2, size.height / 2);
            mApple->addChild(mAppleLabel);
        }
    }
    mLevelBonus = Label::createWithTTF("+5000", UI_FONT, BONUS_FONT_SIZE);
    if (mLevelBonus) {
        mLevelBonus->setName("levelBonus");
        mLevelBonus->setOverlay(true);
        mLevelBonus->setAnchorPoint(Vec2(0.5f, 0.5f));
        mLevelBonus->setTextColor(Color4B(255, 204, 51, 255));
        mLevelBonus->setVisible(false);
    }
}

void BonusFlights::addTo(Node* screen, int z) {
    mScreen = screen;
    if (!screen)
        return;
    // The screen can be entered again, and a node that has a parent must not be added a second
    // time.
    if (mApple && !mApple->getParent())
        screen->addChild(mApple, z);
    if (mLevelBonus && !mLevelBonus->getParent())
        screen->addChild(mLevelBonus, z);
}

void BonusFlights::flyApples(int apples, size_t wordCount) {
    if (!mApple || !mScreen)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Vec2 lockerPoint = mScreen->convertToNodeSpace(ScreenLayout::worldPosition(mNodes.lockerSprite));
    // Slots count from 0: the third word starts at wordLabels[2]. A count outside the slots starts
    // at the first label.
    Node* from = wordCount >= 1 && wordCount <= PlayNodes::NUM_USED_WORD_SLOTS
                     ? mNodes.wordLabels[wordCount - 1]
                     : mNodes.wordLabels[0];
    // At most three characters: 12 apples give "12x".
    ScreenLayout::setText(mAppleLabel, (std::to_string(apples) + "x").substr(0, 3));
    mApple->stopAllActions();
    // The last flight left the apple at half size, or between sizes if it was cut short.
    mApple->setScale(1.0f);
    mApple->setPosition(mScreen->convertToNodeSpace(ScreenLayout::worldPosition(from)));
    const Vec2 centre = mScreen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height / 2));
    // Feedback like the rest: the player's next touch lands it at once (the apples are paid).
    mApple
        ->runAction(Sequence::create(
            Show::create(), Spawn::create(MoveTo::create(0.75f, centre), ScaleTo::create(0.75f, 2.5f)),
            Spawn::create(MoveTo::create(0.5f, lockerPoint), ScaleTo::create(0.5f, 0.5f)),
            CallFunc::create([this] { ScreenLayout::show(mApple.get(), false); })))
        ->setSkippable(true);
}

void BonusFlights::riseLevelBonus() {
    if (!mLevelBonus || !mScreen)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    mLevelBonus->stopAllActions();
    mLevelBonus->setScale(1.0f);
    mLevelBonus->setPosition(mScreen->convertToNodeSpace(ScreenLayout::worldPosition(mNodes.lockerSprite)));
    mLevelBonus->setVisible(true);
    // The director answers in world coordinates, while MoveTo works in the parent's, so the target
    // is converted first.
    const Vec2 target =
        mScreen->convertToNodeSpace(origin + Vec2(visible.width / 2, visible.height * LEVEL_BONUS_HEIGHT));
    mLevelBonus
        ->runAction(
            Sequence::create(Spawn::create(MoveTo::create(1.0f, target), ScaleTo::create(1.0f, 3.0f)),
                             CallFunc::create([this] { ScreenLayout::show(mLevelBonus.get(), false); })))
        ->setSkippable(true);
}
