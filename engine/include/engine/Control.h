/*
 * Keeps pairs of event and handler through which a control reports, and leaves touch handling to
 * subclasses, which must supply the began, moved and ended steps.
 */
#pragma once

#include "engine/Node.h"

#include <functional>
#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// Base of the value controls: reports control events to registered handlers.
class Control : public Node {
public:
    enum class EventType { TOUCH_DOWN = 1, DRAG_INSIDE = 2, TOUCH_UP_INSIDE = 32, VALUE_CHANGED = 256 };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    bool init() override;
    const char* getClassName() const override { return "Control"; }
    void addTargetWithActionForControlEvents(const Handler& handler, EventType event);
    // Drops the handlers of every event type at once; std::function objects cannot be compared, so
    // one cannot be looked up by value.
    void removeAllHandlers() { mHandlers.clear(); }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void sendActionsForControlEvents(EventType event);
    bool isTouchInside(const Touch* touch) const;

    void onEnter() override;
    void onExit() override;

protected:
    ~Control() override;
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* touch) = 0;
    virtual void onTouchEnded(Touch* touch) = 0;
    // Unless overridden, a cancelled touch runs the same code as a finished one.
    virtual void onTouchCancelled(Touch* touch) { onTouchEnded(touch); }

private:
    std::vector<std::pair<EventType, Handler>> mHandlers;
    bool mEnabled = true;
    // A raw pointer, so its reference must be released by hand.
    EventListenerTouchOneByOne* mListener = nullptr; // retained
};

} // namespace engine
