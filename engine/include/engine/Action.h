#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

// Base of every action. An action is run on one target at a time by the ActionManager.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt: seconds since last step.
    virtual void step(float dt);
    // time: 0..1 progress.
    virtual void update(float time);
    virtual Action* clone() const = 0;
    virtual Action* reverse() const;
    Node* getTarget() const { return mTarget; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    // Feedback motion the player may cut short: finished at once (its end state and callbacks)
    // when a touch begins or a key is pressed, or by ActionManager::finishSkippableActions.
    void setSkippable(bool skippable) { mSkippable = skippable; }
    bool isSkippable() const { return mSkippable; }

protected:
    Action() = default;
    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
    bool mSkippable = false;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float mDuration = 0;
};

// Action over a duration: step() turns elapsed time into update(0..1).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return mElapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    float mElapsed = 0;
    bool mFirstTick = true;
    bool mDone = false;
};

// Action that completes at once on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return mDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool mDone = false;
};

} // namespace engine
