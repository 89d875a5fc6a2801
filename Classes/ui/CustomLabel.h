#pragma once

#include "engine/Label.h"

#include <string>

// A text label that can be hit-tested.
class CustomLabel : public engine::Label {
public:
    static CustomLabel* create();
    static CustomLabel* create(const std::string& text, const std::string& fontFile, float fontSize);
    const char* getClassName() const override { return "CustomLabel"; }

    // The scaled content centred on the position, in the parent's space.
    engine::Rect getRect() const;
    // The scaled content placed by the anchor point, in the parent's space (what is drawn).
    engine::Rect getRect2() const;
    // getRect2 in world space, for touches tested against the whole screen.
    engine::Rect getRect3() const;
};
