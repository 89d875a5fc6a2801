#pragma once

#include "engine/Control.h"
#include "engine/Sprite.h"

#include <string>

namespace engine {

// Rotary control: dragging the thumb around the centre turns the value between minimum and
// maximum (one full turn spans the range); each change sends VALUE_CHANGED.
class ControlPotentiometer : public Control {
public:
    static ControlPotentiometer* create(const std::string& trackFile, const std::string& progressFile,
                                        const std::string& thumbFile);
    bool init(const std::string& trackFile, const std::string& progressFile, const std::string& thumbFile);
    bool init() override { return Control::init(); }
    const char* getClassName() const override { return "ControlPotentiometer"; }
    // Replaces the three pictures (an empty name leaves that picture out).
    void loadImages(const std::string& trackFile, const std::string& progressFile,
                    const std::string& thumbFile);
    void setValue(float value); // clamped; sends VALUE_CHANGED when it changes
    float getValue() const { return mValue; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return mMinimum; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return mMaximum; }
    Sprite* getThumbSprite() const { return mThumb; }
    Sprite* getTrackSprite() const { return mTrack; }
    Sprite* getProgressSprite() const { return mProgress; }

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

private:
    float angleOf(const Vec2& nodePoint) const;
    Sprite* mTrack = nullptr; // children
    Sprite* mProgress = nullptr;
    Sprite* mThumb = nullptr;
    float mValue = 0, mMinimum = 0, mMaximum = 1;
    Vec2 mPreviousLocation;
};

} // namespace engine
