/*
 * Declares actions that take no time, such as a callback or a change of visibility. Each one
 * supplies its effect in update(), while starting, stepping and the done flag come from
 * ActionInstant. Being finite-time actions, they can stand between timed steps in a Sequence, for
 * example a callback after a move.
 */
#pragma once

#include "engine/Action.h"
#include "engine/Types.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);
    void update(float time) override;
    CallFunc* clone() const override;

private:
    // Held as long as the action lives, so anything captured by pointer or reference must still
    // exist when it runs.
    std::function<void()> mFunction;
};

// Callback handed the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function);
    void update(float time) override;
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> mFunction;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float time) override;
    Show* clone() const override;
    // Typed as the base class, so the reverse may be a different action, whereas clone() keeps the
    // exact type.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float time) override;
    Place* clone() const override;

private:
    Vec2 mPosition;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float time) override;
    RemoveSelf* clone() const override;
};

} // namespace engine
