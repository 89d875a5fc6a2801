#pragma once

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

#include <memory>

namespace engine {

// Runs the screens: one running scene, replaced (optionally through a transition) between
// frames. Owns the scheduler, the action manager, the event dispatcher and the clock.
class Director {
public:
    static Director* getInstance();
    // Ends the running scene and frees everything (tests start from a clean director).
    static void destroyInstance();

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; a transition scene animates the change.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene.get(); }
    Scene* getNextScene() const { return mNextScene.get(); }
    bool isInTransition() const;

    void setOpenGLView(View* view);
    View* getOpenGLView() const { return mView.get(); }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return mAnimationInterval; }
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    // Ends the run after the current frame.
    void end() { mEnding = true; }
    bool isEnding() const { return mEnding; }
    void setDepthTest(bool on) { mDepthTest = on; }
    bool isDepthTest() const { return mDepthTest; }
    void setClearColor(const Color4B& color) { mClearColor = color; }

    Scheduler* getScheduler() { return &mScheduler; }
    ActionManager* getActionManager() { return &mActionManager; }
    EventDispatcher* getEventDispatcher() { return &mEventDispatcher; }

    // One frame of dt seconds: queued notifications, scheduler, actions, a pending scene switch,
    // the autorelease pool. Drawing is separate (drawScene) so a headless run draws on demand.
    void mainLoop(float dt);
    // Draws the running scene into renderer (the view's unless given).
    void drawScene(Renderer* renderer = nullptr);
    // True when something visible changed since the last drawScene.
    bool needsRedraw() const;
    // Seconds before a frame has anything to do, with no event in between: 0 while anything
    // moves or waits to be drawn, else the time until the next timer is due.
    double secondsUntilBusy() const;
    // The same with endless motion (a pulse, a flash: RepeatForever) counted as rest.
    double secondsUntilBusyButEndless() const;
    void markDirty() { ++mChangeGeneration; }
    unsigned getTotalFrames() const { return mTotalFrames; }
    // Simulated seconds since start (sum of dts).
    double getTotalTime() const { return mTotalTime; }

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    void setNextScene();
    RefPtr<View> mView;
    RefPtr<Scene> mRunningScene;
    RefPtr<Scene> mNextScene;
    Scheduler mScheduler;
    ActionManager mActionManager;
    EventDispatcher mEventDispatcher;
    double mAnimationInterval = 1.0 / 60.0;
    bool mAnimating = true;
    bool mEnding = false;
    bool mDepthTest = false;
    Color4B mClearColor{0, 0, 0, 255};
    unsigned mTotalFrames = 0;
    double mTotalTime = 0;
    unsigned long mChangeGeneration = 1;
    unsigned long mDrawnGeneration = 0;
    bool mTexturesToRelease = false;
};

} // namespace engine
