/*
 * Parks a book on the strike slot that comes next and, when a strike is forgiven, plays the exit
 * that uses the pass up. start() has the carrier bring the book, and callbackUnloadBook() swaps
 * the riding picture for the parked one; restore() parks it directly. runHallPassAnimation()
 * chains crossing, spin and shrink through sequence callbacks to hallPassAnimationFinished(),
 * which clears the flags and reports to the host. attach() must run first, as it finds the nodes
 * the others use.
 */
#include "powerups/HallPass.h"

#include "model/GameData.h"
#include "play/PlayScreenHost.h"
#include "powerups/Carrier.h"
#include "ui/ScreenLayout.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
constexpr float RETURN_SECONDS = 1.0f;
constexpr float SPIN_STEP_SECONDS = 0.3f;
constexpr float SHRINK_SECONDS = 0.5f;
constexpr float SHRINK_FACTOR = 0.1f;

} // namespace

HallPass::HallPass(PlayScreenHost& host, Carrier& carrier) : mHost(host), mCarrier(carrier) {}

HallPass::~HallPass() = default;

void HallPass::attach(int z) {
    mStrikes[0] = mHost.layoutNode("strike1");
    mStrikes[1] = mHost.layoutNode("strike2");
    mStrikes[2] = mHost.layoutNode("strike3");
    mBigX = mHost.layoutNode("bigX");
    Node* screen = mHost.screenNode();
    if (!screen)
        return;
    if (!mBook) {
        mBook = Sprite::create(BOOK_IMAGE);
        if (mBook) {
            mBook->setName(BOOK_NAME);
            mBook->setVisible(false);
        }
    }
    if (mBook && !mBook->getParent())
        screen->addChild(mBook.get(), z);
}

// With 0 strikes the book goes to strike1, with 1 to strike2, with 2 or more to strike3; a
// negative count is taken as 0.
Node* HallPass::targetMarker() const {
    const int strikes = mSharedGameData.getNumStrikes();
    return mStrikes[strikes <= 0 ? 0 : strikes == 1 ? 1 : 2];
}

void HallPass::start() {
    mEnabled = true;
    runInitialHallPassAnimation();
}

void HallPass::restore() {
    mEnabled = true;
    placeBook();
}

// While the carrier is on a trip, a call with true hides the book as well.
void HallPass::showBook(bool shown) {
    ScreenLayout::show(mBook.get(), shown && mEnabled && !mCarrier.isBusy());
}

void HallPass::runInitialHallPassAnimation() {
    Node* screen = mHost.screenNode();
    if (!screen)
        return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Vec2 target = ScreenLayout::worldPosition(targetMarker());
    // One carrier width past the right edge, at the slot's height, so the bus comes from and
    // returns to a place out of view.
    const Vec2 offScreen(origin.x + visible.width + mCarrier.getWidth(), target.y);
    mCarrier.drive(BOOK_IMAGE, Carrier::NO_TAG, offScreen, target,
                   {CallFunc::create([this] { callbackUnloadBook(); }),
                    MoveTo::create(RETURN_SECONDS, screen->convertToNodeSpace(offScreen))});
}

void HallPass::callbackUnloadBook() {
    // The riding picture is only hidden here; endTrip() removes it once the bus has driven back.
    if (Sprite* bus = mCarrier.getSprite()) {
        if (!bus->getChildren().empty())
            bus->getChildren().front()->setVisible(false);
    }
    placeBook();
}

void HallPass::placeBook() {
    Node* screen = mHost.screenNode();
    if (!mBook || !screen)
        return;
    mBook->setPosition(screen->convertToNodeSpace(ScreenLayout::worldPosition(targetMarker())));
    mBook->setScale(ScreenLayout::uniformScale() * 0.6f);
    mBook->setVisible(true);
}

void HallPass::runHallPassAnimation() {
    if (mAbsorbing)
        return; // already on its way (a second touch on the X)
    mAbsorbing = true;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const float y = origin.y + visible.height / 2;
    const float w = mCarrier.getWidth();
    mCarrier.drive(BOOK_IMAGE, Carrier::HALL_PASS_TAG, Vec2(origin.x - w, y),
                   Vec2(origin.x + visible.width + w, y),
                   {CallFunc::create([this] { mCarrier.animationFinished(); }),
                    CallFunc::create([this] { startHallPassAnimation(); })});
}

void HallPass::startHallPassAnimation() {
    if (!mBigX) {
        // With no X there is nothing to run the sequence on, yet the strike must still be closed
        // and mAbsorbing cleared, or later calls to runHallPassAnimation() would return at once.
        hallPassAnimationFinished();
        return;
    }
    // Taken before the shrink multiplies the scale by 0.1, so that hallPassAnimationFinished() can
    // put it back exactly. The four turns of 90 degrees make one full circle.
    mBigXScale = Vec2(mBigX->getScaleX(), mBigX->getScaleY());
    std::vector<FiniteTimeAction*> steps;
    for (int turn = 0; turn < 4; ++turn)
        steps.push_back(RotateBy::create(SPIN_STEP_SECONDS, 90.0f));
    steps.push_back(ScaleBy::create(SHRINK_SECONDS, SHRINK_FACTOR));
    steps.push_back(CallFunc::create([this] { hallPassAnimationFinished(); }));
    mBigX->runAction(Sequence::create(steps));
}

void HallPass::hallPassAnimationFinished() {
    mAbsorbing = false;
    mEnabled = false;
    ScreenLayout::show(mBook.get(), false);
    // The X spun and shrank away; the next strike shows it as it was.
    if (mBigX) {
        mBigX->setRotation(0.0f);
        mBigX->setScale(mBigXScale.x, mBigXScale.y);
    }
    // Comes last, so the host finds the pass already spent and no absorbing under way.
    mHost.endForgivenStrike();
}
