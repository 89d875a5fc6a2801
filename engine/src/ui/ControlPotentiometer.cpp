/*
 * Turns a finger's circling motion around the control's centre into a value between a minimum and
 * a maximum, one full turn covering the whole range. Touch moves add the angle travelled since the
 * last position to the value, so touching the knob does not make it jump to the finger. Changes of
 * value go through setValue, which clamps, rotates the pictures and notifies handlers.
 */
#include "engine/ControlPotentiometer.h"

#include "engine/Touch.h"
#include "ui/WidgetImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ControlPotentiometer* ControlPotentiometer::create(const std::string& trackFile,
                                                   const std::string& progressFile,
                                                   const std::string& thumbFile) {
    return makeAutoreleased<ControlPotentiometer>(trackFile, progressFile, thumbFile);
}

bool ControlPotentiometer::init(const std::string& trackFile, const std::string& progressFile,
                                const std::string& thumbFile) {
    if (!Control::init())
        return false;
    loadImages(trackFile, progressFile, thumbFile);
    return true;
}

void ControlPotentiometer::loadImages(const std::string& trackFile, const std::string& progressFile,
                                      const std::string& thumbFile) {
    setWidgetImage(this, mTrack, trackFile, 0);
    setWidgetImage(this, mProgress, progressFile, 1);
    setWidgetImage(this, mThumb, thumbFile, 2);
    fitToImage(this, mTrack ? mTrack : (mProgress ? mProgress : mThumb));
    // Setting the unchanged value turns the new pictures to the current angle, without an event as
    // long as it lies in the range.
    setValue(mValue);
}

void ControlPotentiometer::setValue(float value) {
    const float clamped = std::clamp(value, mMinimum, mMaximum);
    const bool changed = clamped != mValue;
    mValue = clamped;
    const float span = mMaximum - mMinimum;
    // For a range of 0 to 200, a value of 50 gives 90 degrees. An empty range would divide by
    // zero, so it shows 0 degrees.
    const float degrees = span > 0 ? (mValue - mMinimum) / span * 360.0f : 0.0f;
    if (mThumb)
        mThumb->setRotation(degrees);
    if (mProgress)
        mProgress->setRotation(degrees);
    // Sent last, when value and pictures agree; a handler that sets the same value again causes no
    // further event.
    if (changed)
        sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlPotentiometer::setMinimumValue(float value) {
    mMinimum = value;
    // Pushes the other limit along, since std::clamp needs minimum <= maximum: raising the minimum
    // to 5 on a range of 0 to 1 makes both 5, and the value follows.
    mMaximum = std::max(mMaximum, mMinimum);
    setValue(mValue);
}

void ControlPotentiometer::setMaximumValue(float value) {
    mMaximum = value;
    mMinimum = std::min(mMinimum, mMaximum);
    setValue(mValue);
}

// Clockwise angle in degrees of a point around the centre, 0 at the top.
float ControlPotentiometer::angleOf(const Vec2& nodePoint) const {
    const Size& size = getContentSize();
    const Vec2 fromCentre = nodePoint - Vec2(size.width / 2, size.height / 2);
    // With x passed first, the angle is measured from the upward axis: a point straight right
    // gives 90, straight left -90.
    return static_cast<float>(std::atan2(fromCentre.x, fromCentre.y) * 180.0 / std::numbers::pi);
}

bool ControlPotentiometer::onTouchBegan(Touch* touch) {
    if (!isTouchInside(touch))
        return false;
    mPreviousLocation = convertToNodeSpace(touch->getLocation());
    sendActionsForControlEvents(EventType::TOUCH_DOWN);
    return true;
}

void ControlPotentiometer::onTouchMoved(Touch* touch) {
    const Vec2 location = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    // Right at the centre the angle is meaningless; wait for the finger to move out.
    if (location.distance(centre) < 1.0f || mPreviousLocation.distance(centre) < 1.0f) {
        // Storing the position even here means the first move out of the centre only sets a new
        // start, and the one after it turns the knob.
        mPreviousLocation = location;
        return;
    }
    float turned = angleOf(location) - angleOf(mPreviousLocation);
    // Takes the short way across the jump at the bottom: from 170 to -170 degrees the difference
    // is -340, corrected to 20.
    if (turned > 180.0f)
        turned -= 360.0f;
    else if (turned < -180.0f)
        turned += 360.0f;
    mPreviousLocation = location;
    // Clamping stops the knob at either end instead of wrapping. Overshoot is not stored, so
    // turning back takes effect at once.
    setValue(mValue + turned / 360.0f * (mMaximum - mMinimum));
}

void ControlPotentiometer::onTouchEnded(Touch* touch) {
    if (isTouchInside(touch))
        sendActionsForControlEvents(EventType::TOUCH_UP_INSIDE);
}

} // namespace engine
