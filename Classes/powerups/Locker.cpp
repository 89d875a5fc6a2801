/*
 * Runs the shop panel: opens and closes it over the board, turns the dial's value into an offer
 * and buys that offer at a press. attach() binds the layout's nodes, builds the lock once and
 * leaves it disabled. A turn goes through potentiometerValueChangedAction() to getSegment() and
 * offer(), which writes the text and price; a press goes through buttonCallback() to buy().
 * mSegment carries the choice from the turn to the press. hideLocker() brings back the board, the
 * buttons and, if asked, the clock that showLocker() took away.
 */
#include "powerups/Locker.h"

#include "app/GamesCatalog.h"
#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "dialogs/MessageDialog.h"
#include "play/PlayScreenHost.h"
#include "powerups/PowerUps.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/UserDefault.h"

#include <algorithm>

using namespace engine;

// Indexed by the segment's numeric value in offer() and buttonCallback(), so moving a row changes
// what a dial position sells. NONE has no row and must be turned away before the lookup.
const std::array<Locker::Offer, 7> Locker::OFFERS = {{
    {Consumables::ERASER, "ERASER: Use it to remove a strike."},
    {Consumables::TUTOR, "TUTOR: Use one to help you find the required word."},
    {Consumables::BELL, "BELL: Use it to extend the length of the level by 10 secs."},
    {Consumables::HALL_PASS, "HALL PASS: Used to forgive a strike if you get one."},
    {Consumables::BUS, "SCHOOL BUS: Use it to increase letter value."},
    {Consumables::HINT, "HINT: Use one to help you find a word."},
    {Consumables::SHUFFLE, "SHUFFLE: Mixes the letters around to help you find more words."},
}};

namespace {
constexpr int FLASH_TAG = 0x10C4;
constexpr const char* LOCK_FONT = "norwester.ttf";
constexpr float LOCK_LABEL_SIZE = 28.0f;
// The dial sits on the panel's round plate, 0.29 of the panel's height above its foot.
constexpr float PLATE_Y = 0.29f;
constexpr float LOCK_SCREEN_Y = 0.32f;

void playSound(MusicManager::SoundEffect effect) {
    MusicManager::getInstance()->playSoundEffect(effect);
}
} // namespace

Locker::Locker(PlayScreenHost& host, PowerUps& powerUps) : mHost(host), mPowerUps(powerUps) {}

Locker::~Locker() = default;

void Locker::attach(int lockZ) {
    mPanel = mHost.layoutNode("locker");
    mLockerSprite = mHost.layoutNode("lockerSprite");
    mMessage = dynamic_cast<Label*>(mHost.layoutNode("lockerMessage"));
    mUseStars = mHost.layoutNode("useStarsButton");
    mUseApples = mHost.layoutNode("useApplesButton");
    mNumberStars = dynamic_cast<Label*>(mHost.layoutNode("numberStars"));
    mNumberApples = dynamic_cast<Label*>(mHost.layoutNode("numberApples"));
    mStarCounter = mHost.layoutNode("starCounter");
    mAppleCounter = mHost.layoutNode("appleCounter");
    mStar = mHost.layoutNode("star");
    mApple = mHost.layoutNode("apple");
    mTag = mHost.layoutNode("tag");
    mClickMe = mHost.layoutNode("clickMe");
    mPauseButton = dynamic_cast<MenuItem*>(mHost.layoutNode("pauseButton"));
    mMainMenuButton = dynamic_cast<MenuItem*>(mHost.layoutNode("mainMenuButton"));
    if (mMessage && mMessageScale <= 0)
        mMessageScale = mMessage->getScaleX(); // the screen's font scale, before any fitting

    Node* screen = mHost.screenNode();
    if (!screen)
        return;
    // attach() can run again: the lock and its callbacks are made once, while its scale and place
    // are worked out anew below.
    if (!mLock) {
        mLock = Quillory::Lock::create();
        if (!mLock)
            return;
        mLock->setName("lock");
        mLock->setOverlay(true); // part of the locker panel, over the board
        mLock->addComponents();
        mLock->addPotCallback(
            [this](Ref* sender, Control::EventType event) { potentiometerValueChangedAction(sender, event); },
            Control::EventType::VALUE_CHANGED);
        mLock->addButtonCallback(
            [this](Ref* sender, Widget::TouchEventType type) { buttonCallback(sender, type); });
        mLockLabel = Label::createWithTTF("use", LOCK_FONT, LOCK_LABEL_SIZE);
        if (mLockLabel) {
            mLockLabel->setName(LABEL_NAME);
            mLockLabel->setPosition(mLock->getWidth() / 2, mLock->getHeight() * 0.495f);
            mLockLabel->setVisible(false);
            mLock->addChild(mLockLabel, 1);
        }
    }
    if (!mLock->getParent())
        screen->addChild(mLock.get(), lockZ);
    // A round dial stays round; it shrinks with a panel fitted into a squat screen.
    float fitted = 1.0f;
    if (mPanel) {
        // A panel at 0.8 of its design scale gives 0.8; one above its design scale is held at 1,
        // so the dial does not grow with it.
        const float design = ScreenLayout::pictureScale() * ScreenLayout::densityFactor(mPanel);
        if (design > 0 && mPanel->getScaleY() > 0)
            fitted = std::min(1.0f, mPanel->getScaleY() / design);
    }
    const float lockScale = ScreenLayout::uniformScale() * fitted;
    // The label inherits this scale as the lock's child, hence the division by lockScale below: a
    // wanted 0.6 under a lock at 0.5 gives the label 1.2.
    mLock->setScale(lockScale);
    // The dial's word keeps its proportion to the dial, never under the readable floor.
    if (mLockLabel && lockScale > 0)
        mLockLabel->setScale(TypeScale::readableScale(mLockLabel, lockScale) / lockScale);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Vec2 centre = origin + Vec2(visible.width / 2, visible.height * LOCK_SCREEN_Y);
    if (mPanel && mPanel->getParent()) {
        const Size panel = mPanel->getContentSize();
        centre = mPanel->convertToWorldSpace(Vec2(panel.width / 2, panel.height * PLATE_Y));
    }
    mLock->setPosition(screen->convertToNodeSpace(centre));
    // The lock is a child of the screen, not of the panel, so it does not hide with the panel and
    // has to be switched off by itself, here and in hideLocker().
    mLock->disable();
}

// Segment numbers fall as the value rises: 1.0 gives SEGMENT_6 and 7.0 gives SEGMENT_0. Below
// 0.52, above 7.5 and in a gap such as 1.51 the result is NONE, which offer() and buttonCallback()
// treat as the close mark.
Locker::Segments Locker::getSegment(float value) {
    // Each segment spans its two bounds, both inclusive; the slivers between them choose nothing.
    struct Span {
        float low, high;
        Segments segment;
    };
    static constexpr std::array<Span, 7> spans = {{{0.52f, 1.5f, SEGMENT_6},
                                                   {1.52f, 2.5f, SEGMENT_5},
                                                   {2.52f, 3.5f, SEGMENT_4},
                                                   {3.52f, 4.5f, SEGMENT_3},
                                                   {4.52f, 5.5f, SEGMENT_2},
                                                   {5.52f, 6.5f, SEGMENT_1},
                                                   {6.52f, 7.5f, SEGMENT_0}}};
    for (const Span& span : spans) {
        if (value >= span.low && value <= span.high)
            return span.segment;
    }
    return NONE;
}

bool Locker::isOpen() const {
    return ScreenLayout::isShown(mPanel);
}

void Locker::onLockerSelected() {
    if (!isOpen() && !mHost.isStrikeShown() && !mHost.isDialogOpen() && !mHost.isHelpShown())
        showLocker();
    else if (isOpen())
        hideLocker(true);
    // Otherwise the X, a dialog or the help has the round stopped; closing a locker that is not
    // open would start the clock under them.
}

void Locker::showLocker() {
    NativeUtils::showAd();
    if (NativeUtils::isSignedIn())
        NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::LOCKER_OPENED));
    UserDefault::getInstance().setBoolForKey("CLICK_ME", false);
    ScreenLayout::show(mClickMe, false);
    playSound(MusicManager::LOCKER_OPENED);
    // The clock stands while the locker is open, and the board is out of view (no free thinking
    // time); a timed tournament's clock runs on, and its board stays.
    if (!mHost.isTimedTournament()) {
        mHost.pauseLevelTimer();
        mHost.showBoard(false);
    }
    ScreenLayout::show(mStarCounter, true);
    ScreenLayout::show(mAppleCounter, true);
    mHost.showLockerMessage();
    mPowerUps.refreshSupplies();
    ScreenLayout::show(mTag, false);
    ScreenLayout::show(mPanel, true);
    ScreenLayout::show(mLockerSprite, false);
    ScreenLayout::showItem(mPauseButton, false);
    // The menu button sits over the panel's counters; it comes back with the locker's closing.
    mMainMenuWasShown = ScreenLayout::isShown(mMainMenuButton);
    ScreenLayout::showItem(mMainMenuButton, false);
    ScreenLayout::show(mStar, false);
    ScreenLayout::show(mApple, false);
    if (mLock)
        mLock->enable();
}

// With resume false the clock is left standing. The method may be called while the locker is
// closed: there is then no sound and the board is left alone, but the other nodes, the message and
// the ad are still reset.
void Locker::hideLocker(bool resume) {
    if (isOpen())
        playSound(MusicManager::LOCKER_CLOSED);
    // Taken before the panel is hidden, since isOpen() asks the panel itself.
    const bool wasOpen = isOpen();
    ScreenLayout::show(mPanel, false);
    if (mLock)
        mLock->disable();
    if (wasOpen)
        mHost.showBoard(true);
    mHost.showLevelMessage();
    // A running bell holds the clock itself and starts it when its seconds are spent.
    if (resume && !mPowerUps.getBell().isShowing())
        mHost.resumeLevelTimer();
    ScreenLayout::show(mLockerSprite, true);
    ScreenLayout::show(mStar, true);
    ScreenLayout::show(mApple, true);
    mHost.refreshPauseButton();
    if (mMainMenuWasShown)
        ScreenLayout::showItem(mMainMenuButton, true);
    // Cleared so that a second hideLocker() with no opening in between does not show the menu
    // button.
    mMainMenuWasShown = false;
    NativeUtils::hideAd();
}

void Locker::flashLocker(bool on) {
    if (!mLockerSprite)
        return;
    // An earlier flash goes first, so repeated calls with true do not stack. With false the
    // opacity is also set back, as the fade may stop at any value from 50 to 255.
    mLockerSprite->stopActionByTag(FLASH_TAG);
    if (!on) {
        mLockerSprite->setOpacity(255);
        return;
    }
    Action* flash = RepeatForever::create(Sequence::create(FadeTo::create(2.0f, 50), FadeIn::create(1.0f)));
    if (flash) {
        flash->setTag(FLASH_TAG);
        mLockerSprite->runAction(flash);
    }
}

void Locker::potentiometerValueChangedAction(Ref* sender, Control::EventType /*event*/) {
    auto* control = dynamic_cast<ControlPotentiometer*>(sender);
    if (!control)
        return;
    const Segments segment = getSegment(control->getValue());
    // Returning before mSegment is written keeps the centre button acting on the segment taken up
    // last.
    if (!isOpen() || !didSegmentChange(segment))
        return;
    mSegment = segment;
    playSound(MusicManager::CLICK);
    ScreenLayout::setText(mLockLabel, "use");
    ScreenLayout::show(mLockLabel, true);
    // Shown before offer(), which hides it again for NONE; the other order would leave the tag up
    // at the close mark.
    ScreenLayout::show(mTag, true);
    offer(segment);
}

void Locker::offer(Segments segment) {
    if (segment == NONE) {
        // Pointing at the close mark: no item, no price, no tag.
        ScreenLayout::show(mTag, false);
        ScreenLayout::setText(mMessage, "");
        ScreenLayout::show(mUseStars, false);
        ScreenLayout::show(mUseApples, false);
        return;
    }
    const Offer& item = OFFERS[static_cast<size_t>(segment)];
    if (mPanel) {
        // The box is half the panel each way, 200 by 150 for a panel of 400 by 300. With no panel
        // there is nothing to fit to, and the text goes in as it is.
        const Size panel = mPanel->getContentSize();
        ScreenLayout::fitTextToBox(mMessage, item.description, Size(panel.width * 0.5f, panel.height * 0.5f),
                                   mMessageScale);
    } else {
        ScreenLayout::setText(mMessage, item.description);
    }
    const Consumables::ItemPrice price = Consumables::itemPrice(item.item);
    // Just one of the two buttons shows: an item is paid either in stars or in apples, and only
    // that currency's label gets the amount.
    ScreenLayout::show(mUseStars, price.paidInStars);
    ScreenLayout::show(mUseApples, !price.paidInStars);
    ScreenLayout::setText(price.paidInStars ? mNumberStars : mNumberApples, std::to_string(price.amount));
}

void Locker::buttonCallback(Ref* /*sender*/, Widget::TouchEventType type) {
    // Only a finished press counts, so one touch buys one item rather than one for every event it
    // sends.
    if (type != Widget::TouchEventType::ENDED)
        return;
    playSound(MusicManager::CLICK);
    // At the close mark the button shuts the locker; the test also keeps NONE from being used as
    // an index into OFFERS.
    if (mSegment == NONE) {
        hideLocker(true);
        mHost.refreshConsumables();
        return;
    }
    buy(OFFERS[static_cast<size_t>(mSegment)]);
}

void Locker::buy(const Offer& offer) {
    if (mHost.isDialogOpen())
        return; // the refusal of the last press is still up
    Consumables& inventory = mHost.consumables();
    // Checked before anything changes, so a refusal leaves the inventory as it was; the text is
    // picked by the item's currency.
    if (!inventory.ableToPurchase(offer.item)) {
        mHost.showLockerDialog(
            g_lockerDialogData[Consumables::itemPrice(offer.item).paidInStars ? NOT_ENOUGH_STARS
                                                                              : NOT_ENOUGH_APPLES]
                .text,
            g_lockerDialogData[NOT_ENOUGH_APPLES].image);
        return;
    }
    // A damaged setting can hold a negative count: the item bought is then the only one held.
    if (inventory.getNumberAvailable(offer.item) < 0)
        inventory.setNumberAvailable(offer.item, 0);
    inventory.buyItem(offer.item);
    mPowerUps.refreshSupplies();
    mPowerUps.highlightItem(true, offer.item);
    if (NativeUtils::isSignedIn())
        NativeUtils::unlockAchievement(GamesCatalog::id(GamesCatalog::LOCKER_PURCHASE));
    mHost.refreshConsumables();
}

// The panel stays open under the dialog, but the lock is hidden and takes no turn or press until
// onDialogClosed().
void Locker::onDialogShown() {
    if (mLock)
        mLock->disable();
}

void Locker::onDialogClosed() {
    // The test for an open locker matters: a dialog closed during play must not bring the dial up
    // over the board.
    if (mLock && isOpen())
        mLock->enable();
}
