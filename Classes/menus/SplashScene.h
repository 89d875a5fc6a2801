#pragma once

#include "engine/Layer.h"

namespace engine {
class Scene;
}

// A bare holder: wraps any node in a scene of its own.
class SplashScene : public engine::Layer {
public:
    static SplashScene* create();
    static engine::Scene* scene(engine::Node* node);
    const char* getClassName() const override { return "SplashScene"; }
    // Close control of the holder: ends the program.
    void menuCloseCallback(engine::Ref* sender);
};
