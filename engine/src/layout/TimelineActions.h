#pragma once

#include "engine/ActionInterval.h"

#include <string>
#include <vector>

namespace engine {

// The node properties a timeline animates.
enum class TimelineProperty { POSITION, SCALE, ROTATION, OPACITY, VISIBLE };
bool timelinePropertyFromName(const std::string& name, TimelineProperty& property);
void applyTimelineValue(Node* node, TimelineProperty property, const std::vector<float>& values);
std::vector<float> currentTimelineValue(const Node* node, TimelineProperty property);
bool easingFromName(const std::string& name, EasingType& type);

// Moves one property from one keyframe's value to the next's with easing. Without a start value
// it starts from what the node shows when the tween begins.
class KeyframeTween : public ActionInterval {
public:
    static KeyframeTween* create(float duration, TimelineProperty property, std::vector<float> from,
                                 std::vector<float> to, EasingType easing, float rate);
    bool init(float duration, TimelineProperty property, std::vector<float> from, std::vector<float> to,
              EasingType easing, float rate);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    KeyframeTween* clone() const override;

private:
    TimelineProperty mProperty = TimelineProperty::POSITION;
    std::vector<float> mFrom, mTo, mStart;
    EasingType mEasing = EasingType::LINEAR;
    float mRate = 2.0f;
};

// Sets one property to a keyframe's value at once.
class KeyframeSet : public ActionInstant {
public:
    static KeyframeSet* create(TimelineProperty property, std::vector<float> values);
    bool init(TimelineProperty property, std::vector<float> values);
    void update(float time) override;
    KeyframeSet* clone() const override;

private:
    TimelineProperty mProperty = TimelineProperty::POSITION;
    std::vector<float> mValues;
};

} // namespace engine
