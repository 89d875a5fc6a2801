/*
 * Turns single touches on a node into a highlight state and BEGAN, MOVED, ENDED and CANCELED
 * callbacks. One listener, made in init, forwards the touches; updateListener keeps it with the
 * dispatcher while touch is enabled and the node is running. The later handlers run only for a
 * touch that onTouchBegan has accepted by returning true.
 */
#include "engine/Widget.h"

#include "core/EngineInternal.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    mListener = EventListenerTouchOneByOne::create();
    // The widget holds its own reference, so the listener survives removal from the dispatcher and
    // can be added again.
    mListener->retain();
    mListener->setSwallowTouches(true);
    mListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    mListener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    mListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    mListener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    return true;
}

Widget::~Widget() {
    if (mListener) {
        // The director may already be gone at shutdown; the reference still has to be released
        // then.
        Director* director = detail::liveDirector();
        if (director && mListener->isRegistered())
            director->getEventDispatcher()->removeEventListener(mListener);
        mListener->release();
    }
}

void Widget::setEnabled(bool enabled) {
    mEnabled = enabled;
    if (!enabled)
        setHighlighted(false);
}

void Widget::setTouchEnabled(bool enabled) {
    mTouchEnabled = enabled;
    updateListener();
}

void Widget::updateListener() {
    if (!mListener)
        return;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The wanted state is compared with the registered one, so repeated calls neither add nor
    // remove twice.
    const bool wanted = mTouchEnabled && isRunning();
    if (wanted && !mListener->isRegistered())
        dispatcher->addEventListenerWithSceneGraphPriority(mListener, this);
    else if (!wanted && mListener->isRegistered())
        dispatcher->removeEventListener(mListener);
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

void Widget::onExit() {
    setHighlighted(false);
    Node::onExit();
    // Follows the base call because updateListener depends on isRunning().
    updateListener();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

void Widget::setHighlighted(bool highlighted) {
    if (mHighlighted == highlighted)
        return;
    mHighlighted = highlighted;
    onPressStateChanged();
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!mEnabled || !mTouchEnabled || !isEffectivelyVisible() || !hitTest(touch->getLocation()))
        return false;
    RefPtr<Widget> keep(this); // a handler may drop the last reference
    setHighlighted(true);
    if (mTouchCallback)
        mTouchCallback(this, TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    // Sliding off drops the highlight and sliding back restores it; MOVED is sent in both cases.
    setHighlighted(mEnabled && hitTest(touch->getLocation()));
    if (mTouchCallback && mEnabled)
        mTouchCallback(this, TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    const bool inside = mEnabled && hitTest(touch->getLocation());
    setHighlighted(false);
    // A widget disabled during the press loses its highlight but triggers no release event or
    // callback.
    if (!mEnabled)
        return;
    // Only a release inside counts as a click, and releaseUpEvent runs before the ENDED callback.
    if (inside)
        releaseUpEvent();
    if (mTouchCallback)
        mTouchCallback(this, inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    if (mTouchCallback && mEnabled)
        mTouchCallback(this, TouchEventType::CANCELED);
}

} // namespace engine
