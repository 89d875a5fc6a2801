/*
 * Turns keyframe data into changes on a node. Names are looked up as a property or an easing
 * curve, and two actions write float vectors to their target through applyTimelineValue. Position
 * and scale take two numbers and the other properties one; currentTimelineValue reads a node in
 * that same layout, so what it returns can be applied again. KeyframeTween fixes its start values
 * in startWithTarget and blends from them in update, so starting must come before the first
 * update, while KeyframeSet writes the same values on each update.
 */
#include "layout/TimelineActions.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// The match is exact and case-sensitive. An unknown name returns false and leaves property as the
// caller had it.
bool timelinePropertyFromName(const std::string& name, TimelineProperty& property) {
    static const std::pair<const char*, TimelineProperty> names[] = {{"position", TimelineProperty::POSITION},
                                                                     {"scale", TimelineProperty::SCALE},
                                                                     {"rotation", TimelineProperty::ROTATION},
                                                                     {"opacity", TimelineProperty::OPACITY},
                                                                     {"visible", TimelineProperty::VISIBLE}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            property = value;
            return true;
        }
    }
    return false;
}

// Works like timelinePropertyFromName: "inOut" gives IN_OUT, while "InOut" matches nothing and
// leaves type untouched, so a default set beforehand survives.
bool easingFromName(const std::string& name, EasingType& type) {
    static const std::pair<const char*, EasingType> names[] = {{"linear", EasingType::LINEAR},
                                                               {"in", EasingType::IN},
                                                               {"out", EasingType::OUT},
                                                               {"inOut", EasingType::IN_OUT},
                                                               {"sineIn", EasingType::SINE_IN},
                                                               {"sineOut", EasingType::SINE_OUT},
                                                               {"sineInOut", EasingType::SINE_IN_OUT},
                                                               {"backOut", EasingType::BACK_OUT},
                                                               {"bounceOut", EasingType::BOUNCE_OUT},
                                                               {"elasticOut", EasingType::ELASTIC_OUT}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            type = value;
            return true;
        }
    }
    return false;
}

void applyTimelineValue(Node* node, TimelineProperty property, const std::vector<float>& values) {
    // With no node or no numbers this does nothing, so the cases below may read values[0] freely.
    if (!node || values.empty())
        return;
    switch (property) {
    case TimelineProperty::POSITION:
        // A vector with a single number is ignored rather than read past its end.
        if (values.size() >= 2)
            node->setPosition(Vec2(values[0], values[1]));
        break;
    case TimelineProperty::SCALE:
        if (values.size() >= 2)
            node->setScale(values[0], values[1]);
        break;
    case TimelineProperty::ROTATION:
        node->setRotation(values[0]);
        break;
    case TimelineProperty::OPACITY:
        // Rounds first, then limits: 127.6 becomes 128 and 260 becomes 255. Without the limit, a
        // curve that overshoots its end would wrap in the cast, turning 260 into 4.
        node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(values[0]), 0L, 255L)));
        break;
    case TimelineProperty::VISIBLE:
        node->setVisible(values[0] != 0.0f);
        break;
    }
}

// Unlike applyTimelineValue, this needs a node that is not null.
std::vector<float> currentTimelineValue(const Node* node, TimelineProperty property) {
    switch (property) {
    case TimelineProperty::POSITION:
        return {node->getPositionX(), node->getPositionY()};
    case TimelineProperty::SCALE:
        return {node->getScaleX(), node->getScaleY()};
    case TimelineProperty::ROTATION:
        return {node->getRotation()};
    case TimelineProperty::OPACITY:
        return {static_cast<float>(node->getOpacity())};
    case TimelineProperty::VISIBLE:
        return {node->isVisible() ? 1.0f : 0.0f};
    }
    return {};
}

KeyframeTween* KeyframeTween::create(float duration, TimelineProperty property, std::vector<float> from,
                                     std::vector<float> to, EasingType easing, float rate) {
    return makeAutoreleased<KeyframeTween>(duration, property, std::move(from), std::move(to), easing, rate);
}

bool KeyframeTween::init(float duration, TimelineProperty property, std::vector<float> from,
                         std::vector<float> to, EasingType easing, float rate) {
    mProperty = property;
    mFrom = std::move(from);
    mTo = std::move(to);
    mEasing = easing;
    mRate = rate;
    return initWithDuration(duration);
}

void KeyframeTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start goes into mStart and mFrom stays as given, so a tween without a start value reads
    // the node afresh each time it is started.
    mStart = mFrom.empty() ? currentTimelineValue(target, mProperty) : mFrom;
}

void KeyframeTween::update(float time) {
    if (mProperty == TimelineProperty::VISIBLE) {
        // Visibility does not blend: it changes when its keyframe is reached.
        applyTimelineValue(mTarget, mProperty, time >= 1.0f ? mTo : mStart);
        return;
    }
    // At the end the factor is exactly 1, whatever the curve would return there. From 10 to 20, a
    // factor of 0.25 gives 12.5.
    const float eased = time >= 1.0f ? 1.0f : applyEasing(mEasing, std::clamp(time, 0.0f, 1.0f), mRate);
    std::vector<float> values(mTo.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // A component missing from the start takes its target value, so it stands still at the
        // target instead of blending from zero.
        const float start = i < mStart.size() ? mStart[i] : mTo[i];
        values[i] = start + (mTo[i] - start) * eased;
    }
    applyTimelineValue(mTarget, mProperty, values);
}

KeyframeTween* KeyframeTween::clone() const {
    // Hands on mFrom and not mStart, so the copy of a tween without a start value also picks up
    // its own when it starts.
    return create(getDuration(), mProperty, mFrom, mTo, mEasing, mRate);
}

KeyframeSet* KeyframeSet::create(TimelineProperty property, std::vector<float> values) {
    return makeAutoreleased<KeyframeSet>(property, std::move(values));
}

bool KeyframeSet::init(TimelineProperty property, std::vector<float> values) {
    mProperty = property;
    mValues = std::move(values);
    return true;
}

// The time is ignored: repeated updates just write the same values again.
void KeyframeSet::update(float) {
    applyTimelineValue(mTarget, mProperty, mValues);
}

KeyframeSet* KeyframeSet::clone() const {
    return create(mProperty, mValues);
}

} // namespace engine
