#pragma once

#include "model/Consumables.h"
#include "powerups/Lock.h"

#include "engine/Control.h"
#include "engine/Ref.h"
#include "engine/Widget.h"

#include <array>

namespace engine {
class Label;
class MenuItem;
class Node;
} // namespace engine
class PlayScreenHost;
class PowerUps;

// The locker: the shop opened from its picture, where the dial picks one of seven power-ups and
// the centre button trades apples or stars for it.
class Locker {
public:
    // Dial segments; NONE offers nothing (the centre button then closes the locker).
    enum Segments {
        SEGMENT_0 = 0,
        SEGMENT_1,
        SEGMENT_2,
        SEGMENT_3,
        SEGMENT_4,
        SEGMENT_5,
        SEGMENT_6,
        NONE = 7
    };
    // The price shown is the inventory's own (Consumables::itemPrice).
    struct Offer {
        Consumables::Item item;
        const char* description;
    };
    static const std::array<Offer, 7> OFFERS;
    static constexpr const char* LABEL_NAME = "lockLabel";

    Locker(PlayScreenHost& host, PowerUps& powerUps);
    ~Locker();
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;

    // Binds the panel's nodes and puts the lock, disabled, on the screen.
    void attach(int lockZ);
    static Segments getSegment(float value);
    bool didSegmentChange(Segments segment) const { return segment != mSegment; }
    Segments getCurrentSegment() const { return mSegment; }

    bool isOpen() const;
    // The locker picture was touched.
    void onLockerSelected();
    void showLocker();
    void hideLocker(bool resume);
    void flashLocker(bool on);
    void potentiometerValueChangedAction(engine::Ref* sender, engine::Control::EventType event);
    void buttonCallback(engine::Ref* sender, engine::Widget::TouchEventType type);
    // A message dialog came up or went away over the open locker.
    void onDialogShown();
    void onDialogClosed();
    Quillory::Lock* getLock() const { return mLock.get(); }

private:
    void offer(Segments segment);
    void buy(const Offer& offer);

    PlayScreenHost& mHost;
    PowerUps& mPowerUps;
    engine::RefPtr<Quillory::Lock> mLock;
    engine::Label* mLockLabel = nullptr; // child of the lock
    Segments mSegment = NONE;
    float mMessageScale = 0.0f; // the description's scale before it is fitted to the note
    // Owned by the layout
    engine::Node* mPanel = nullptr;
    engine::Node* mLockerSprite = nullptr;
    engine::Label* mMessage = nullptr;
    engine::Node* mUseStars = nullptr;
    engine::Node* mUseApples = nullptr;
    engine::Label* mNumberStars = nullptr;
    engine::Label* mNumberApples = nullptr;
    engine::Node* mStarCounter = nullptr;
    engine::Node* mAppleCounter = nullptr;
    engine::Node* mStar = nullptr;
    engine::Node* mApple = nullptr;
    engine::Node* mTag = nullptr;
    engine::Node* mClickMe = nullptr;
    engine::MenuItem* mPauseButton = nullptr;
    engine::MenuItem* mMainMenuButton = nullptr;
    bool mMainMenuWasShown = false;
};
