/*
 * Gives a node touch input and a list of handlers keyed by event type. A touch listener made in
 * init forwards to the virtual onTouch methods, and subclasses report back through
 * sendActionsForControlEvents. The listener is registered only between onEnter and onExit, while
 * the control holds its own reference to it from init to destruction.
 */
#include "engine/Control.h"

#include "core/EngineInternal.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {

bool Control::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mListener = EventListenerTouchOneByOne::create();
    mListener->retain();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!mEnabled || !isEffectivelyVisible())
            return false;
        // A handler run from here may drop the last outside reference to this control; the local
        // one keeps it alive until the call returns.
        RefPtr<Control> keep(this);
        return onTouchBegan(touch);
    };
    mListener->onTouchMoved = [this](Touch* touch, Event*) {
        RefPtr<Control> keep(this);
        // Checked on every phase, so a control disabled in mid-touch hears nothing more of that
        // touch, not even its end.
        if (mEnabled)
            onTouchMoved(touch);
    };
    mListener->onTouchEnded = [this](Touch* touch, Event*) {
        RefPtr<Control> keep(this);
        if (mEnabled)
            onTouchEnded(touch);
    };
    mListener->onTouchCancelled = [this](Touch* touch, Event*) {
        RefPtr<Control> keep(this);
        if (mEnabled)
            onTouchCancelled(touch);
    };
    return true;
}

Control::~Control() {
    if (mListener) {
        // The director can already be gone at shutdown, hence the null check. The listener's
        // callbacks hold a plain this, so it must not stay registered past this point.
        Director* director = detail::liveDirector();
        if (director && mListener->isRegistered())
            director->getEventDispatcher()->removeEventListener(mListener);
        mListener->release();
    }
}

void Control::addTargetWithActionForControlEvents(const Handler& handler, EventType event) {
    if (handler)
        mHandlers.emplace_back(event, handler);
}

void Control::setEnabled(bool enabled) {
    mEnabled = enabled;
}

void Control::sendActionsForControlEvents(EventType event) {
    RefPtr<Control> keep(this);
    // Handlers added during the loop first run at the next event, and ones for the same type run
    // in the order they were added.
    const auto handlers = mHandlers; // a handler may change the list
    for (const auto& [type, handler] : handlers) {
        if (type == event)
            handler(this, event);
    }
}

bool Control::isTouchInside(const Touch* touch) const {
    // Testing in node space lets the plain content rectangle serve however the control is moved,
    // scaled or rotated.
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

void Control::onEnter() {
    Node::onEnter();
    if (mListener && !mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener,
                                                                                              this);
}

void Control::onExit() {
    if (mListener && mListener->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(mListener);
    Node::onExit();
}

} // namespace engine
