#pragma once

#include "engine/Sprite.h"

#include <string>

// A picture that can be switched off as a touch target (power-up tiles, the locker, the X).
class CustomSprite : public engine::Sprite {
public:
    static CustomSprite* create();
    static CustomSprite* create(const std::string& fileName);
    const char* getClassName() const override { return "CustomSprite"; }

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    // The scaled picture centred on the position, in the parent's space.
    engine::Rect getRect() const;

private:
    bool mEnabled = true;
};
