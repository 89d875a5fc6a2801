#pragma once

#include "engine/Button.h"
#include "engine/ControlPotentiometer.h"
#include "engine/Sprite.h"

#include <string>
#include <vector>

namespace engine {
class Action;
}

namespace Quillory {

// The locker's combination lock: a dial face turned by the finger inside a fixed steel ring,
// with a pulsing centre button that buys what the dial points at.
class Lock : public engine::Sprite {
public:
    static constexpr float MIN_VALUE = 0.0f;
    static constexpr float MAX_VALUE = 8.0f;
    static constexpr const char* DIAL_NAME = "lockDial";
    static constexpr const char* GRIP_NAME = "lockGrip";
    static constexpr const char* BUTTON_NAME = "lockButton";

    static Lock* create();
    // The pictures it shows, so a screen can have them decoded before it is built.
    static std::vector<std::string> pictureNames();
    bool init() override;
    const char* getClassName() const override { return "Lock"; }

    void addComponents();
    void addPotCallback(const engine::Control::Handler& handler, engine::Control::EventType event);
    void addButtonCallback(const engine::Widget::TouchEventCallback& callback);
    void enable();
    void disable();
    // The centre button's pulse.
    void go();
    void stop();
    float getWidth() const;
    float getHeight() const;

    engine::ControlPotentiometer* getControl() const { return mControl; }
    engine::Button* getButton() const { return mButton; }

private:
    // Children, owned by the lock
    engine::ControlPotentiometer* mControl = nullptr;
    engine::Sprite* mRing = nullptr;
    engine::Button* mButton = nullptr;
    engine::Action* mPulse = nullptr; // run by the button
};

} // namespace Quillory
