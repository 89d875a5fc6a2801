#pragma once

#include "engine/LayerColor.h"

// The dimming a panel lays over the screen behind it: a child of the panel, drawn before it (a
// negative z), that keeps itself stretched over the whole visible area whatever the panel's place
// and scale, so it comes and goes with the panel. Every dialog and panel dims this one way.
class ScreenVeil : public engine::LayerColor {
public:
    static constexpr const char* NODE_NAME = "dialogVeil";
    static constexpr int Z_ORDER = -100;

    // Adds a veil to panel; nullptr when panel is null.
    static ScreenVeil* attach(engine::Node* panel);
    const char* getClassName() const override { return "ScreenVeil"; }

    void onEnter() override;
    void update(float dt) override;

    ScreenVeil() = default;

private:
    void coverScreen();
};
