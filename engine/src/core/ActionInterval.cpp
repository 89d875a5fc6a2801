/*
 * Implements the actions that run over time: moves, scales, turns, fades, containers that run
 * other actions, and easing. Most read the node's state in startWithTarget and compute the new
 * state from it in update, which takes a progress from 0 to 1. Containers retain their children
 * and drive them through the same start, update and stop calls, so a child has to be started
 * before it is updated. A callback inside a child may stop the whole tree, which is why containers
 * compare mTarget again after updating a child.
 */
#include "engine/ActionInterval.h"

#include "EngineInternal.h"
#include "engine/Label.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float PI = 3.14159265358979f;

// Works in float so that a falling value does not wrap: from 200 to 100 at 0.25 gives 175. The
// clamp keeps a progress outside 0 to 1, which some easings produce, within a byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return uint8_t(std::lround(std::clamp(float(from) + (float(to) - float(from)) * t, 0.0f, 255.0f)));
}

// Containers own one reference to each child from here until releaseAll.
void retainAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->retain();
    }
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* action : actions) {
        action->release();
    }
    actions.clear();
}

// Null entries are dropped once here, so the containers' loops can use their children unchecked.
std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            result.push_back(action);
        }
    }
    return result;
}
} // namespace

// --- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    initWithDuration(duration);
    mDelta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = mPrevious = target->getPosition();
}

void MoveBy::update(float time) {
    if (!mTarget) {
        return;
    }
    // Moves made by others meanwhile are kept, so several moves can run on one node.
    const Vec2 current = mTarget->getPosition();
    // Example: a move of 100 from x = 0 has put the node at 50, and something else shifts it to
    // 60. The start becomes 10, and the move ends at 110 with the shift kept.
    mStart = mStart + (current - mPrevious);
    const Vec2 next = mStart + mDelta * time;
    mTarget->setPosition(next);
    mPrevious = next;
}

MoveBy* MoveBy::clone() const {
    return create(mDuration, mDelta);
}

MoveBy* MoveBy::reverse() const {
    return create(mDuration, Vec2(-mDelta.x, -mDelta.y));
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    // The distance is unknown until a node is given, so it is zero here and set in
    // startWithTarget.
    MoveBy::init(duration, Vec2());
    mEnd = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out on each start, so a repeated or delayed move measures from where the node is
    // then. MoveBy's update still adds outside shifts, so with those the node ends off mEnd by the
    // same amount.
    mDelta = mEnd - target->getPosition();
}

MoveTo* MoveTo::clone() const {
    return create(mDuration, mEnd);
}

// --- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) {
    return makeAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    initWithDuration(duration);
    mEndX = scaleX;
    mEndY = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
    mDeltaX = mEndX - mStartX;
    mDeltaY = mEndY - mStartY;
}

// Writes absolute values, so a scale set by someone else during the action is overwritten at the
// next update, unlike in MoveBy.
void ScaleTo::update(float time) {
    if (mTarget) {
        mTarget->setScale(mStartX + mDeltaX * time, mStartY + mDeltaY * time);
    }
}

ScaleTo* ScaleTo::clone() const {
    return create(mDuration, mEndX, mEndY);
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return makeAutoreleased<ScaleBy>(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

// Bypasses ScaleTo::startWithTarget, which would take the factors for final scales.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // mEndX/Y hold the factors; the deltas are relative to the scale at start.
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
    // A node at scale 2 with factor 1.5 gets a delta of 2 * 1.5 - 2 = 1 and ends at 3.
    mDeltaX = mStartX * mEndX - mStartX;
    mDeltaY = mStartY * mEndY - mStartY;
}

ScaleBy* ScaleBy::clone() const {
    return create(mDuration, mEndX, mEndY);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 4 reverses to 0.25. Zero has no inverse, so it stays 0 rather than dividing by
    // zero.
    return create(mDuration, mEndX != 0 ? 1.0f / mEndX : 0.0f, mEndY != 0 ? 1.0f / mEndY : 0.0f);
}

// --- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    initWithDuration(duration);
    mEnd = degrees;
    return true;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns and keeps the sign: 730 becomes 10, and -450 becomes -90. The first update
    // writes the reduced angle to the node.
    mStart = std::fmod(target->getRotation(), 360.0f);
    // From 350 to 10 the difference is -340; the step below makes it 20, so the node turns on to
    // 370 instead of going almost all the way back.
    mDelta = mEnd - mStart;
    // The short way round.
    if (mDelta > 180) {
        mDelta -= 360;
    } else if (mDelta < -180) {
        mDelta += 360;
    }
}

void RotateTo::update(float time) {
    if (mTarget) {
        mTarget->setRotation(mStart + mDelta * time);
    }
}

RotateTo* RotateTo::clone() const {
    return create(mDuration, mEnd);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return makeAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    initWithDuration(duration);
    mDelta = deltaDegrees;
    return true;
}

// Unlike RotateTo, the angle is not reduced, so a delta of 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

void RotateBy::update(float time) {
    if (mTarget) {
        mTarget->setRotation(mStart + mDelta * time);
    }
}

RotateBy* RotateBy::clone() const {
    return create(mDuration, mDelta);
}

RotateBy* RotateBy::reverse() const {
    return create(mDuration, -mDelta);
}

// --- fades and tint

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    initWithDuration(duration);
    mTo = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, so a fade sets out from whatever opacity the node has at that moment.
    mFrom = target->getOpacity();
}

void FadeTo::update(float time) {
    if (mTarget) {
        mTarget->setOpacity(lerpByte(mFrom, mTo, time));
    }
}

FadeTo* FadeTo::clone() const {
    return create(mDuration, mTo);
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = makeAutoreleased<FadeIn>(duration, uint8_t(255));
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(mDuration);
}

FadeTo* FadeIn::reverse() const {
    return FadeOut::create(mDuration);
}

FadeOut* FadeOut::create(float duration) {
    return makeAutoreleased<FadeOut>(duration, uint8_t(0));
}

FadeOut* FadeOut::clone() const {
    return create(mDuration);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(mDuration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return makeAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeAutoreleased<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
    initWithDuration(duration);
    mTo = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrom = target->getColor();
}

void TintTo::update(float time) {
    if (mTarget) {
        mTarget->setColor(Color3B(lerpByte(mFrom.r, mTo.r, time), lerpByte(mFrom.g, mTo.g, time),
                                  lerpByte(mFrom.b, mTo.b, time)));
    }
}

TintTo* TintTo::clone() const {
    return create(mDuration, mTo);
}

DelayTime* DelayTime::create(float duration) {
    return makeAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(mDuration);
}

// A wait is the same in both directions. Returning a copy rather than null lets a Sequence that
// contains one be reversed.
DelayTime* DelayTime::reverse() const {
    return create(mDuration);
}

// --- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    releaseAll(mActions);
    mActions = withoutNulls(actions);
    retainAll(mActions);
    float total = 0;
    for (FiniteTimeAction* action : mActions) {
        // Children's durations are read once here; changing a child's length later would put it
        // out of step with the total.
        total += action->getDuration();
    }
    initWithDuration(total);
    return true;
}

Sequence::~Sequence() {
    releaseAll(mActions);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 means no child has started. The first one starts in update, not here, and later ones when
    // their turn comes.
    mCurrent = -1;
}

void Sequence::stop() {
    // Only the current child can still be bound: earlier ones were stopped as they finished, and
    // later ones have not started.
    if (mCurrent >= 0 && size_t(mCurrent) < mActions.size()) {
        mActions[size_t(mCurrent)]->stop();
    }
    mCurrent = -1;
    ActionInterval::stop();
}

// Example: children of 1, 0 and 2 seconds, called with time 0.5, so now is 1.5. The first two are
// finished with a progress of 1, in order, and the third is started and gets (1.5 - 1) / 2 = 0.25.
// A long frame therefore skips no child.
void Sequence::update(float time) {
    Node* target = mTarget;
    if (!target) {
        return;
    }
    const float now = time * mDuration;
    float start = 0;
    // Adds up the children already finished, to find when the current one began.
    for (int i = 0; i < mCurrent && size_t(i) < mActions.size(); ++i) {
        start += mActions[size_t(i)]->getDuration();
    }
    if (mCurrent < 0) {
        if (mActions.empty()) {
            return;
        }
        mCurrent = 0;
        mActions[0]->startWithTarget(target);
    }
    // Finish every child whose time has come, in order, then move the one now running.
    while (size_t(mCurrent) < mActions.size()) {
        FiniteTimeAction* child = mActions[size_t(mCurrent)];
        const float duration = child->getDuration();
        const float end = start + duration;
        // A time of 1 finishes all remaining children whatever rounding did to the sums. A child
        // of zero length whose time has come takes the path below, so the division is not reached
        // for it.
        if (time < 1.0f && now + float(detail::TIME_EPSILON) < end) {
            child->update(std::clamp((now - start) / duration, 0.0f, 1.0f));
            return;
        }
        // The update may run a callback that drops the other references to the child; this one
        // keeps it alive for the rest of the pass.
        RefPtr<FiniteTimeAction> keep(child);
        child->update(1.0f);
        if (mTarget != target) {
            return; // stopped by its own callback
        }
        child->stop();
        start = end;
        ++mCurrent;
        if (size_t(mCurrent) < mActions.size()) {
            // Started only after the previous child's final update, so it reads the state that
            // child left: two moves in a row join up.
            mActions[size_t(mCurrent)]->startWithTarget(target);
        }
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : mActions) {
        // Children are copied too, because they hold the progress of a run and cannot serve two
        // sequences at once.
        copies.push_back(action->clone());
    }
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = mActions.rbegin(); it != mActions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        // One child that cannot be reversed makes the whole result null, rather than a sequence
        // with a gap.
        if (!action) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

// --- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    releaseAll(mActions);
    mActions = withoutNulls(actions);
    retainAll(mActions);
    float longest = 0;
    for (FiniteTimeAction* action : mActions) {
        // The longest child sets the length; shorter ones finish earlier and are stopped in
        // update.
        longest = std::max(longest, action->getDuration());
    }
    initWithDuration(longest);
    return true;
}

Spawn::~Spawn() {
    releaseAll(mActions);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (FiniteTimeAction* action : mActions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (FiniteTimeAction* action : mActions) {
        // A child that finished has no target and was already stopped, so it is not stopped a
        // second time.
        if (action->getTarget()) {
            action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float time) {
    Node* target = mTarget;
    const float now = time * mDuration;
    for (FiniteTimeAction* action : mActions) {
        if (!action->getTarget()) {
            continue; // finished earlier
        }
        const float d = action->getDuration();
        // With children of 1 and 4 seconds, time 0.5 makes now 2: the first gets 1 and is stopped,
        // the second gets 2 / 4 = 0.5. The zero test also guards the division in the next call.
        const bool finished = d <= 0 || now + float(detail::TIME_EPSILON) >= d || time >= 1.0f;
        RefPtr<FiniteTimeAction> keep(action);
        action->update(finished ? 1.0f : std::clamp(now / d, 0.0f, 1.0f));
        // A callback stopped this action or moved it to another node, so the remaining children
        // are left alone.
        if (mTarget != target) {
            return;
        }
        if (finished) {
            action->stop();
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : mActions) {
        copies.push_back(action->clone());
    }
    return create(copies);
}

// Each child is reversed, but all still start together: a short child runs at the beginning, not
// at the end.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : mActions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) {
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat / RepeatForever

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    // Refusing null here lets the other methods use mInner unchecked.
    if (!action) {
        return false;
    }
    // Retained before the old one is released, so passing the same action again cannot destroy it
    // in between.
    action->retain();
    if (mInner) {
        mInner->release();
    }
    mInner = action;
    mTimes = times;
    initWithDuration(action->getDuration() * float(times));
    return true;
}

Repeat::~Repeat() {
    if (mInner) {
        mInner->release();
    }
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mTotal = 0;
    // With zero rounds the inner action is never started, and isDone is true at once.
    if (mTimes > 0) {
        mInner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (mInner->getTarget()) {
        mInner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time) {
    Node* target = mTarget;
    if (!target || mTimes == 0) {
        return;
    }
    const float innerDuration = mInner->getDuration();
    const float now = time * mDuration;
    // Example: 3 rounds of 2 seconds, called with time 0.75, so now is 4.5. Rounds ending at 2 and
    // 4 are completed here, then the third gets 4.5 / 2 - 2 = 0.25. With an inner action of zero
    // length, all rounds run in the first update.
    while (mTotal < mTimes &&
           (time >= 1.0f || now + float(detail::TIME_EPSILON) >= innerDuration * float(mTotal + 1))) {
        mInner->update(1.0f);
        if (mTarget != target) {
            return;
        }
        // Stopping and starting again makes the inner action read the node afresh, so a repeated
        // MoveBy goes on from where the last round ended.
        mInner->stop();
        ++mTotal;
        if (mTotal < mTimes) {
            mInner->startWithTarget(target);
        }
    }
    if (mTotal < mTimes && innerDuration > 0) {
        mInner->update(std::clamp(now / innerDuration - float(mTotal), 0.0f, 1.0f));
    }
}

bool Repeat::isDone() const {
    // The round count is needed besides mDone: it covers zero rounds, where update returns early.
    return mDone || mTotal >= mTimes;
}

Repeat* Repeat::clone() const {
    return create(mInner->clone(), mTimes);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = mInner->reverse();
    return r ? create(r, mTimes) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return makeAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        return false;
    }
    action->retain();
    if (mInner) {
        mInner->release();
    }
    mInner = action;
    initWithDuration(action->getDuration());
    return true;
}

RepeatForever::~RepeatForever() {
    if (mInner) {
        mInner->release();
    }
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

// Drives the inner action by step instead of update, and never sets mDone, so it has no end of its
// own.
void RepeatForever::step(float dt) {
    Node* target = mTarget;
    if (!target) {
        return;
    }
    mInner->step(dt);
    // A callback in the inner action may have stopped this one; restarting would then revive it.
    if (mTarget != target) {
        return;
    }
    if (mInner->isDone()) {
        // Carry the overshoot into the next round so the rhythm does not drift.
        const float overshoot = std::max(0.0f, mInner->getElapsed() - mInner->getDuration());
        // With a 1 second round and steps of 0.3, the fourth step reaches 1.2, and the next round
        // begins 0.2 in.
        mInner->startWithTarget(target);
        // For a zero-length action the whole dt would count as overshoot; without this test it
        // would run twice in a step.
        if (mInner->getDuration() > 0) {
            mInner->step(overshoot);
        }
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(mInner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = mInner->reverse();
    return r ? create(r) : nullptr;
}

// --- easing

// --- Pulse

Pulse* Pulse::create(float duration, float peak) {
    return makeAutoreleased<Pulse>(duration, peak);
}

bool Pulse::init(float duration, float peak) {
    initWithDuration(duration);
    mPeak = peak;
    return true;
}

void Pulse::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mBaseX = mLastX = target->getScaleX();
    mBaseY = mLastY = target->getScaleY();
    // A factor of 1 matches the untouched scale, so the first division in update changes nothing.
    mLastFactor = 1.0f;
}

float Pulse::factorAt(float t, float peak) {
    if (t <= 0 || t >= 1) {
        return 1.0f;
    }
    // A quick swell (a fifth of the time), then a damped spring back: one dip under the start
    // value and a settle, like a tile pressed into a soft board.
    constexpr float RISE = 0.2f;
    if (t < RISE) {
        // A quarter sine, fast at first: with peak 1.2, t = 0.1 gives about 1.14, and the top is
        // reached at t = 0.2.
        return 1.0f + (peak - 1.0f) * std::sin(t / RISE * PI / 2);
    }
    const float u = (t - RISE) / (1 - RISE);
    // Starts at the peak, so both parts meet. With peak 1.2, u = 2/3 gives 1 - 0.2 / 9, about
    // 0.978, which is the dip; the squared term brings it back to 1 at the end.
    return 1.0f + (peak - 1.0f) * std::cos(u * PI * 1.5f) * (1 - u) * (1 - u);
}

void Pulse::update(float time) {
    if (!mTarget) {
        return;
    }
    // A scale set by someone else meanwhile (the screen laid out again) gives the new rest.
    if (mTarget->getScaleX() != mLastX || mTarget->getScaleY() != mLastY) {
        // The new scale is taken to include the last factor: if 1.2 was written with factor 1.2
        // and the node now has 2.4, the rest scale becomes 2.
        mBaseX = mTarget->getScaleX() / mLastFactor;
        mBaseY = mTarget->getScaleY() / mLastFactor;
    }
    mLastFactor = factorAt(time, mPeak);
    // What is written is remembered, so that the next update can tell an outside change from its
    // own. The last update writes the rest scale itself.
    mLastX = time >= 1.0f ? mBaseX : mBaseX * mLastFactor;
    mLastY = time >= 1.0f ? mBaseY : mBaseY * mLastFactor;
    mTarget->setScale(mLastX, mLastY);
}

Pulse* Pulse::clone() const {
    return create(mDuration, mPeak);
}

// --- Shake

Shake* Shake::create(float duration, float amplitude, int shakes) {
    return makeAutoreleased<Shake>(duration, amplitude, shakes);
}

bool Shake::init(float duration, float amplitude, int shakes) {
    initWithDuration(duration);
    mAmplitude = amplitude;
    // With zero shakes the sine would stay flat and nothing would move.
    mShakes = std::max(1, shakes);
    return true;
}

void Shake::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = mPrevious = target->getPosition();
}

float Shake::offsetAt(float t, float amplitude, int shakes) {
    if (t <= 0 || t >= 1) {
        return 0.0f;
    }
    // The swing fades in a straight line. With amplitude 10 and 2 shakes, t = 0.125 is the first
    // crest: 10 * 0.875 = 8.75.
    return amplitude * (1 - t) * std::sin(t * float(shakes) * 2 * PI);
}

void Shake::update(float time) {
    if (!mTarget) {
        return;
    }
    const Vec2 current = mTarget->getPosition();
    // Outside moves shift the resting point, as in MoveBy, so the node is not pulled back to an
    // old place.
    mStart = mStart + (current - mPrevious);
    const Vec2 next = time >= 1.0f ? mStart : mStart + Vec2(offsetAt(time, mAmplitude, mShakes), 0);
    mTarget->setPosition(next);
    mPrevious = next;
}

Shake* Shake::clone() const {
    return create(mDuration, mAmplitude, mShakes);
}

// --- CountTo

CountTo* CountTo::create(float duration, long long from, long long to, Format format) {
    return makeAutoreleased<CountTo>(duration, from, to, std::move(format));
}

bool CountTo::init(float duration, long long from, long long to, Format format) {
    initWithDuration(duration);
    mFrom = from;
    mTo = to;
    mFormat = std::move(format);
    return true;
}

// From 0 to 100 at half time, the sine gives about 0.707 and the result is 71: quick at first,
// slow near the end. Counting down works too, as the difference is then negative. The rate passed
// on has no effect for this easing.
long long CountTo::valueAt(float time) const {
    if (time >= 1.0f) {
        return mTo;
    }
    const double eased = applyEasing(EasingType::SINE_OUT, std::clamp(time, 0.0f, 1.0f), 2.0f);
    return mFrom + (long long)std::llround(double(mTo - mFrom) * eased);
}

void CountTo::update(float time) {
    auto* label = dynamic_cast<Label*>(mTarget);
    // The cast gives null for a missing target as well as for a node that is not a label.
    if (!label) {
        return;
    }
    if (time >= 1.0f) {
        // The end removes the passing number instead of writing mTo as one more.
        label->clearShownString();
        return;
    }
    label->setShownString(mFormat ? mFormat(valueAt(time)) : std::to_string(valueAt(time)));
}

void CountTo::stop() {
    // Cut off (the label cleaned up, or its actions stopped): it never keeps a number in passing.
    if (auto* label = dynamic_cast<Label*>(mTarget)) {
        label->clearShownString();
    }
    // Comes last because it clears mTarget, which the cast above needs.
    ActionInterval::stop();
}

CountTo* CountTo::clone() const {
    return create(mDuration, mFrom, mTo, mFormat);
}

// Maps 0 to 0 and 1 to 1, up to rounding, and bends what lies between. Only IN, OUT and IN_OUT use
// rate; OUT divides by it, so it must not be zero there.
float applyEasing(EasingType type, float t, float rate) {
    switch (type) {
    case EasingType::LINEAR:
        return t;
    case EasingType::IN:
        return std::pow(t, rate);
    case EasingType::OUT:
        return std::pow(t, 1.0f / rate);
    case EasingType::IN_OUT: {
        const float doubled = t * 2;
        // Two mirrored halves that meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75
        // gives 0.875.
        return doubled < 1 ? 0.5f * std::pow(doubled, rate) : 1.0f - 0.5f * std::pow(2 - doubled, rate);
    }
    case EasingType::SINE_IN:
        return 1.0f - std::cos(t * PI / 2);
    case EasingType::SINE_OUT:
        return std::sin(t * PI / 2);
    case EasingType::SINE_IN_OUT:
        return -0.5f * (std::cos(PI * t) - 1);
    case EasingType::BACK_OUT: {
        const float overshoot = 1.70158f;
        const float u = t - 1;
        // Goes past 1 before it settles: t = 0.5 already gives about 1.09.
        return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case EasingType::BOUNCE_OUT: {
        // Four arcs of the same parabola, joined where each reaches 1. The later ones dip to 0.75,
        // 0.9375 and 0.984375, so the bounces get smaller.
        if (t < 1 / 2.75f) {
            return 7.5625f * t * t;
        }
        if (t < 2 / 2.75f) {
            const float u = t - 1.5f / 2.75f;
            return 7.5625f * u * u + 0.75f;
        }
        if (t < 2.5f / 2.75f) {
            const float u = t - 2.25f / 2.75f;
            return 7.5625f * u * u + 0.9375f;
        }
        const float u = t - 2.625f / 2.75f;
        return 7.5625f * u * u + 0.984375f;
    }
    case EasingType::ELASTIC_OUT: {
        // The ends are returned as they are, because the formula alone would give about 1.0005 at
        // t = 1.
        if (t <= 0 || t >= 1) {
            return t;
        }
        const float period = 0.3f;
        return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * PI * 2 / period) + 1;
    }
    }
    return t;
}

ActionEase* ActionEase::create(ActionInterval* inner, EasingType type, float rate) {
    return makeAutoreleased<ActionEase>(inner, type, rate);
}

bool ActionEase::init(ActionInterval* inner, EasingType type, float rate) {
    if (!inner) {
        return false;
    }
    inner->retain();
    if (mInner) {
        mInner->release();
    }
    mInner = inner;
    mType = type;
    mRate = rate;
    initWithDuration(inner->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (mInner) {
        mInner->release();
    }
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is bound here but never stepped: its own clock and done flag stay at their
    // start values, and this action's step decides when both are over.
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    if (mInner->getTarget()) {
        mInner->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The end is passed as exactly 1 so that the inner action lands on its final state. Before
    // that, BACK_OUT and ELASTIC_OUT can pass more than 1: a move then overshoots and returns, but
    // a Sequence, Spawn or Repeat inside takes it as the end and finishes its children early.
    mInner->update(time >= 1.0f ? 1.0f : applyEasing(mType, time, mRate));
}

ActionEase* ActionEase::clone() const {
    return create(mInner->clone(), mType, mRate);
}

} // namespace engine
