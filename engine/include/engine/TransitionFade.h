#pragma once

#include "engine/TransitionScene.h"

namespace engine {

// Fades the outgoing scene to a colour over the first half, the incoming one in over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);
    const char* getClassName() const override { return "TransitionFade"; }

protected:
    void updateTransition(float progress) override;
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    Color3B mColor;
    float mProgress = 0;
};

} // namespace engine
