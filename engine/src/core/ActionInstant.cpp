/*
 * Holds the actions that do their work in a single update: run a callback, show, hide, place or
 * remove the target. Each ignores the progress value it is given and acts whenever update is
 * called, whether by its own step or by a containing action. Those that touch the node do nothing
 * once the target has been cleared.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return makeAutoreleased<CallFunc>(function);
}

bool CallFunc::init(const std::function<void()>& function) {
    mFunction = function;
    return true;
}

void CallFunc::update(float) {
    if (mFunction) {
        // A copy: the callback may stop the action that owns it.
        auto function = mFunction;
        function();
    }
}

CallFunc* CallFunc::clone() const {
    return create(mFunction);
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return makeAutoreleased<CallFuncN>(function);
}

bool CallFuncN::init(const std::function<void(Node*)>& function) {
    mFunction = function;
    return true;
}

void CallFuncN::update(float) {
    if (mFunction) {
        // Copied for the same reason as in CallFunc. The callback gets the target as it stands at
        // the time of the call.
        auto function = mFunction;
        function(mTarget);
    }
}

CallFuncN* CallFuncN::clone() const {
    return create(mFunction);
}

Show* Show::create() {
    return makeAutoreleased<Show>();
}

void Show::update(float) {
    if (mTarget) {
        mTarget->setVisible(true);
    }
}

Show* Show::clone() const {
    return create();
}

// Show and Hide undo each other by name only: the visibility the node had before is not
// remembered.
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}

void Hide::update(float) {
    if (mTarget) {
        mTarget->setVisible(false);
    }
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

Place* Place::create(const Vec2& position) {
    return makeAutoreleased<Place>(position);
}

bool Place::init(const Vec2& position) {
    mPosition = position;
    return true;
}

void Place::update(float) {
    if (mTarget) {
        mTarget->setPosition(mPosition);
    }
}

Place* Place::clone() const {
    return create(mPosition);
}

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    if (mTarget) {
        mTarget->removeFromParentAndCleanup(true);
    }
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

} // namespace engine
