#pragma once

#include "engine/Scene.h"

namespace engine {
class Label;
}

// A small screen built in code: a few pictures, labels and one menu item. It is the start
// screen until the game's own screens are registered, and exercises the automation driver.
class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    const char* getClassName() const override { return "DemoScene"; }

    void onDemoSelected(engine::Ref* sender);
    int getSelectionCount() const { return mSelections; }

private:
    engine::Label* mStatus = nullptr;
    int mSelections = 0;
};

// Makes "DemoScene" known to the scene registry.
void registerDemoScene();
