#pragma once

#include "engine/Node.h"

#include <functional>
#include <utility>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// Base of the touchable widgets: owns a swallowing touch listener while touch is enabled and
// reports touch phases to its listener. A disabled widget reports nothing.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    // A callback that runs action when a touch ends on the widget (a plain button press).
    static TouchEventCallback whenTouchEnds(std::function<void()> action) {
        return [action = std::move(action)](Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED)
                action();
        };
    }

    bool init() override;
    const char* getClassName() const override { return "Widget"; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void addTouchEventListener(const TouchEventCallback& callback) { mTouchCallback = callback; }
    bool isHighlighted() const { return mHighlighted; }
    // Hit test in world space against the node's box.
    virtual bool hitTest(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

protected:
    ~Widget() override;
    virtual void onPressStateChanged() {}
    virtual void releaseUpEvent() {}
    void setHighlighted(bool highlighted);
    TouchEventCallback mTouchCallback;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void updateListener();
    bool mEnabled = true;
    bool mTouchEnabled = false;
    bool mHighlighted = false;
    EventListenerTouchOneByOne* mListener = nullptr; // retained
};

} // namespace engine
