#pragma once

#include "engine/Action.h"
#include "engine/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 mDelta;
    Vec2 mStart;
    Vec2 mPrevious;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;

private:
    Vec2 mEnd;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo* clone() const override;

protected:
    float mStartX = 1, mStartY = 1, mEndX = 1, mEndY = 1, mDeltaX = 0, mDeltaY = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo* clone() const override;

private:
    float mEnd = 0, mStart = 0, mDelta = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float mDelta = 0, mStart = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo* clone() const override;

protected:
    uint8_t mTo = 255;
    uint8_t mFrom = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo* clone() const override;

private:
    Color3B mTo;
    Color3B mFrom;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

// Runs its actions one after another; a zero-length list is done at once.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A> static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

protected:
    ~Sequence() override;

private:
    std::vector<FiniteTimeAction*> mActions; // retained
    int mCurrent = -1;
};

// Runs its actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A> static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

protected:
    ~Spawn() override;

private:
    std::vector<FiniteTimeAction*> mActions; // retained
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

protected:
    ~Repeat() override;

private:
    FiniteTimeAction* mInner = nullptr; // retained
    unsigned mTimes = 1;
    unsigned mTotal = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

protected:
    ~RepeatForever() override;

private:
    ActionInterval* mInner = nullptr; // retained
};

// A press bounce: the scale swells to peak times its value at the start, dips below it once and
// settles back on exactly that value.
class Pulse : public ActionInterval {
public:
    static Pulse* create(float duration, float peak);
    bool init(float duration, float peak);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    Pulse* clone() const override;
    // Scale factor over the start value at progress t (1 at both ends).
    static float factorAt(float t, float peak);

private:
    float mPeak = 1.15f;
    float mBaseX = 1, mBaseY = 1;
    float mLastX = 1, mLastY = 1;
    float mLastFactor = 1;
};

// A side-to-side shake of `shakes` swings that dies away; the node ends where it started (moves
// made by others meanwhile are kept, as with MoveBy).
class Shake : public ActionInterval {
public:
    static Shake* create(float duration, float amplitude, int shakes = 4);
    bool init(float duration, float amplitude, int shakes);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    Shake* clone() const override;
    static float offsetAt(float t, float amplitude, int shakes);

private:
    float mAmplitude = 0;
    int mShakes = 4;
    Vec2 mStart;
    Vec2 mPrevious;
};

// Counts the number a label shows from `from` to `to` with an ease-out, so it slows as it
// arrives. It draws through the label's shown text: the label's own text (what the screen means)
// is set by its owner at once and is what the label shows again when the count ends or stops.
// format turns a number into text (decimal when empty). On a node that is not a label it does
// nothing.
class CountTo : public ActionInterval {
public:
    using Format = std::function<std::string(long long)>;
    static CountTo* create(float duration, long long from, long long to, Format format = {});
    bool init(float duration, long long from, long long to, Format format);
    void update(float time) override;
    void stop() override;
    CountTo* clone() const override;
    long long valueAt(float time) const;

private:
    long long mFrom = 0;
    long long mTo = 0;
    Format mFormat;
};

enum class EasingType {
    LINEAR,
    IN,  // t^rate
    OUT, // t^(1/rate)
    IN_OUT,
    SINE_IN,
    SINE_OUT,
    SINE_IN_OUT,
    BACK_OUT,
    BOUNCE_OUT,
    ELASTIC_OUT
};
float applyEasing(EasingType type, float time, float rate);

// Reshapes the progress of an inner interval action.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* inner, EasingType type, float rate = 2.0f);
    bool init(ActionInterval* inner, EasingType type, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ActionEase* clone() const override;
    ActionInterval* getInnerAction() const { return mInner; }

protected:
    ~ActionEase() override;

private:
    ActionInterval* mInner = nullptr; // retained
    EasingType mType = EasingType::LINEAR;
    float mRate = 2.0f;
};

} // namespace engine
