/*
 * Gives actions their shared life cycle: binding to a node, turning elapsed seconds into a
 * progress from 0 to 1, and letting go of the node. A start resets the clock, each step calls the
 * virtual update with the new progress, and stop clears the target. The defaults for reverse log a
 * message and return null, so a caller has to check the result.
 */
#include "engine/Action.h"

#include "EngineInternal.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    mOriginalTarget = target;
    mTarget = target;
}

// Only mTarget is cleared; mOriginalTarget still names the node last started on.
void Action::stop() {
    mTarget = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

Action* Action::reverse() const {
    log("Action::reverse: this action cannot be reversed");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("FiniteTimeAction::reverse: this action cannot be reversed");
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    mDuration = std::max(0.0f, duration);
    mElapsed = 0;
    mFirstTick = true;
    mDone = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mElapsed = 0;
    mFirstTick = true;
    mDone = false;
}

bool ActionInterval::isDone() const {
    return mDone;
}

void ActionInterval::step(float dt) {
    // Every step, the first included, advances by its dt: an action started between frames
    // has run exactly its duration after duration/dt frames.
    mFirstTick = false;
    mElapsed += dt;
    // The small tolerance keeps rounding in the summed dt from costing an extra frame.
    const bool finished = mElapsed + detail::TIME_EPSILON >= mDuration;
    const float progress = finished || mDuration <= 0 ? 1.0f : std::clamp(mElapsed / mDuration, 0.0f, 1.0f);
    update(progress);
    // Set after update, so isDone is still false while the last update runs.
    if (finished) {
        mDone = true;
    }
}

ActionInterval* ActionInterval::reverse() const {
    log("ActionInterval::reverse: this action cannot be reversed");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    mDone = false;
}

void ActionInstant::step(float) {
    mDone = true;
    update(1.0f);
}

ActionInstant* ActionInstant::reverse() const {
    log("ActionInstant::reverse: this action cannot be reversed");
    return nullptr;
}

} // namespace engine
