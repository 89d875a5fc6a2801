#pragma once

#include "engine/Scene.h"

namespace engine {

// Plays the change from the outgoing scene to the incoming one over a duration, then hands the
// Director the incoming scene. The incoming scene's onEnter runs when the transition starts and
// its onEnterTransitionDidFinish when it ends; touches are off meanwhile.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);
    const char* getClassName() const override { return "TransitionScene"; }
    Scene* getInScene() const { return mInScene.get(); }
    Scene* getOutScene() const { return mOutScene.get(); }
    float getDuration() const { return mDuration; }
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) override;

protected:
    // progress 0..1, called every frame of the transition.
    virtual void updateTransition(float progress) = 0;
    virtual void drawTransition(Renderer& renderer, const AffineTransform& parentTransform) = 0;
    RefPtr<Scene> mInScene;
    RefPtr<Scene> mOutScene;
    float mDuration = 0;
    float mElapsed = 0;
    bool mFinished = false;
};

} // namespace engine
