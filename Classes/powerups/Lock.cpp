/*
 * Builds a turnable dial from layered pictures: the potentiometer at the bottom, a fixed ring over
 * it and a button on top. addComponents() must run before the callbacks are added, since both add
 * methods do nothing without their child. enable() and disable() switch visibility, input and the
 * button's pulse together, and go() and stop() find the running pulse by its tag.
 */
#include "powerups/Lock.h"

#include "engine/ActionInterval.h"

using namespace engine;

namespace Quillory {

namespace {
constexpr int PULSE_TAG = 0x10C7;
constexpr float BUTTON_Y = 0.495f;
constexpr uint8_t PULSE_LOW = 150;
constexpr const char* RING = "circle_lock2.png";
constexpr const char* BLANK = "blank.png";
constexpr const char* WHEEL = "segment_wheel2.png";
constexpr const char* CENTRE = "centerButton2.png";
} // namespace

std::vector<std::string> Lock::pictureNames() {
    return {RING, BLANK, WHEEL, CENTRE};
}

Lock* Lock::create() {
    return makeAutoreleased<Lock>();
}

bool Lock::init() {
    // The ring is loaded on the lock itself so that its content size is the ring's, which the
    // children are placed by.
    return Sprite::init() && Sprite::initWithFile(RING);
}

float Lock::getWidth() const {
    return getContentSize().width;
}

float Lock::getHeight() const {
    return getContentSize().height;
}

void Lock::addComponents() {
    // A second call would otherwise add another set of children over the first.
    if (mControl)
        return;
    const Vec2 centre(getWidth() / 2, getHeight() / 2);
    mControl = ControlPotentiometer::create(BLANK, BLANK, WHEEL);
    if (mControl) {
        mControl->setName(DIAL_NAME);
        mControl->setMinimumValue(MIN_VALUE);
        mControl->setMaximumValue(MAX_VALUE);
        mControl->setValue(MIN_VALUE);
        mControl->setAnchorPoint(Vec2(0.5f, 0.5f));
        mControl->setPosition(centre);
        addChild(mControl);
        // A handle on the rim of the face that turns with it, so that a finger (or a script) can
        // take hold of the dial away from its centre button.
        if (Sprite* face = mControl->getThumbSprite()) {
            Sprite* grip = Sprite::create(BLANK);
            if (grip) {
                grip->setName(GRIP_NAME);
                grip->setScale(0.1f);
                // Fully transparent: it gives a place to take hold of without being seen.
                grip->setOpacity(0);
                const Size size = face->getContentSize();
                grip->setPosition(size.width / 2, size.height * 0.85f);
                face->addChild(grip);
            }
        }
    }
    mRing = Sprite::create(RING);
    if (mRing) {
        mRing->setAnchorPoint(Vec2(0.5f, 0.5f));
        mRing->setPosition(centre);
        addChild(mRing);
    }
    mButton = Button::create(CENTRE);
    if (mButton) {
        mButton->setName(BUTTON_NAME);
        mButton->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Added after the ring, so drawn over it, and a little below the centre: in a lock 200
        // high it sits at 99, not 100.
        mButton->setPosition(getWidth() / 2, BUTTON_Y * getHeight());
        addChild(mButton);
    }
}

void Lock::addPotCallback(const Control::Handler& handler, Control::EventType event) {
    if (mControl)
        mControl->addTargetWithActionForControlEvents(handler, event);
}

void Lock::addButtonCallback(const Widget::TouchEventCallback& callback) {
    if (mButton)
        mButton->addTouchEventListener(callback);
}

void Lock::enable() {
    setVisible(true);
    if (mControl)
        mControl->setEnabled(true);
    if (mButton) {
        mButton->setEnabled(true);
        mButton->setTouchEnabled(true);
    }
    go();
}

void Lock::disable() {
    setVisible(false);
    if (mControl)
        mControl->setEnabled(false);
    if (mButton) {
        mButton->setEnabled(false);
        mButton->setTouchEnabled(false);
    }
    stop();
}

void Lock::go() {
    if (!mButton)
        return;
    // Stopped first, so that a repeated go() does not leave two pulses fading the same button.
    mButton->stopActionByTag(PULSE_TAG);
    mPulse =
        RepeatForever::create(Sequence::create(FadeTo::create(1.0f, PULSE_LOW), FadeTo::create(0.5f, 255)));
    if (mPulse) {
        mPulse->setTag(PULSE_TAG);
        mButton->runAction(mPulse);
    }
}

void Lock::stop() {
    if (!mButton)
        return;
    mButton->stopActionByTag(PULSE_TAG);
    // The button held the action, so the pointer must not be kept once it is stopped.
    mPulse = nullptr;
    // A pulse cut short leaves the opacity somewhere between 150 and 255, so it is set back to
    // full.
    mButton->setOpacity(255);
}

} // namespace Quillory
