/*
 * Drives one reusable sprite across the screen with a picture on it, then runs the caller's steps
 * behind the crossing. attach() must come first, since drive() drops the trip without a sprite and
 * a screen. mBusy spans the whole sequence, from drive() to endTrip(), which empties and hides the
 * sprite; the caller's steps may take the picture off sooner through animationFinished().
 */
#include "powerups/Carrier.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

Carrier::Carrier() = default;

Carrier::~Carrier() {
    // The queued callbacks capture this, so they must not outlive the carrier while the screen
    // still holds the sprite.
    if (mSprite)
        mSprite->stopAllActions();
}

void Carrier::attach(Node* screen, int z) {
    if (!screen)
        return;
    mScreen = screen;
    if (!mSprite) {
        mSprite = Sprite::create("Assets/bus.png");
        if (!mSprite) {
            // The trips still run their steps, with nothing to see.
            log("Carrier: Assets/bus.png is missing; the power-ups drive an empty bus");
            mSprite = Sprite::create();
        }
        if (!mSprite)
            return;
        mSprite->setName(NODE_NAME);
        mSprite->setVisible(false);
        mSprite->setOverlay(true); // drives over the board for a moment
    }
    if (!mSprite->getParent())
        screen->addChild(mSprite.get(), z);
}

float Carrier::getWidth() const {
    return mSprite ? mSprite->getContentSize().width * mSprite->getScaleX() : 0.0f;
}

void Carrier::drive(const std::string& picture, int tag, const Vec2& from, const Vec2& to,
                    std::vector<FiniteTimeAction*> after) {
    if (!mSprite || !mScreen) {
        log("Carrier: not on a screen; the trip is dropped");
        return;
    }
    // Stopping a trip under way also drops its remaining steps and its endTrip(), so those
    // callbacks do not run.
    mSprite->stopAllActions();
    mSprite->removeAllChildren();
    mTag = tag;
    if (Sprite* rider = Sprite::create(picture)) {
        const Size size = mSprite->getContentSize();
        rider->setPosition(size.width / 2, size.height * 0.6f);
        rider->setTag(tag);
        mSprite->addChild(rider);
    }
    // from and to are world points; the sprite moves in the screen's own space.
    mSprite->setPosition(mScreen->convertToNodeSpace(from));
    mSprite->setVisible(true);
    mBusy = true;
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(MoveTo::create(CROSSING_SECONDS, mScreen->convertToNodeSpace(to)));
    for (FiniteTimeAction* step : after)
        steps.push_back(step);
    steps.push_back(CallFunc::create([this] { endTrip(); }));
    mSprite->runAction(Sequence::create(steps));
}

void Carrier::animationFinished() {
    if (mSprite) {
        if (Node* rider = mSprite->getChildByTag(mTag))
            rider->removeFromParent();
    }
    mTag = NO_TAG;
}

void Carrier::endTrip() {
    mBusy = false;
    if (mSprite) {
        mSprite->removeAllChildren();
        mSprite->setVisible(false);
    }
}
