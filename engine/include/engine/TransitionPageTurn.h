#pragma once

#include "engine/TransitionScene.h"

namespace engine {

// A page turn in 2D: the outgoing page folds away from the right edge over the incoming one
// (backwards: the incoming page folds in from the left).
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    bool init(float duration, Scene* scene, bool backwards);
    const char* getClassName() const override { return "TransitionPageTurn"; }

protected:
    void updateTransition(float progress) override;
    void drawTransition(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    bool mBackwards = false;
    float mProgress = 0;
};

} // namespace engine
