/*
 * Runs the game frame by frame through a single director that owns the running scene. mainLoop
 * moves time on for scheduled calls and actions, then swaps scenes, and drawScene paints the
 * result. When a scene is already running, a replacement waits in mNextScene until the updates of
 * the frame are over, so no scene is taken down in the middle of its own update. A change shows as
 * a difference between two generation counters, which drawing to the view's own renderer evens
 * out, and the methods that tell how long a caller may sleep build on that.
 */
#include "engine/Director.h"

#include "EngineInternal.h"
#include "FontCache.h"
#include "engine/FileUtils.h"
#include "engine/NotificationCenter.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"

#include <atomic>

namespace engine {

namespace {
Director* gDirector = nullptr;
}

namespace detail {
Director* liveDirector() {
    return gDirector;
}
namespace {
// Atomic because one thread sets it while any other may be reading it to wake the main one; null
// means there is nobody to wake.
std::atomic<void (*)()> gWaker{nullptr};
}
void wakeMainThread() {
    // Loaded once, so the pointer that is tested is also the one called, even if the hook is
    // changed in between.
    if (void (*waker)() = gWaker.load()) {
        waker();
    }
}
void setMainThreadWaker(void (*waker)()) {
    gWaker = waker;
}
void noteChange() {
    if (gDirector) {
        gDirector->markDirty();
    }
}
} // namespace detail

// Takes no lock, so calls must not race while no director exists. After destroyInstance() the next
// call builds a fresh one.
Director* Director::getInstance() {
    if (!gDirector) {
        gDirector = new Director();
    }
    return gDirector;
}

void Director::destroyInstance() {
    // gDirector still points at the object while its destructor runs, so liveDirector() keeps
    // answering for nodes that unregister then. Deleting null does nothing, so a second call is
    // harmless.
    delete gDirector;
    gDirector = nullptr;
}

Director::Director() = default;

Director::~Director() {
    // Scenes leave while the director still answers their nodes' unregistering.
    RefPtr<Scene> running = std::move(mRunningScene);
    mNextScene.reset();
    if (running) {
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running.reset();
    }
    // Releasing pooled objects can destroy more nodes, so this comes before the listeners and
    // scheduled calls are dropped.
    AutoreleasePool::getInstance().clear();
    mEventDispatcher.removeAllEventListeners();
    mScheduler.unscheduleAll();
    if (UserDefault* settings = detail::liveUserDefault()) {
        settings->flush();
    }
    mView.reset();
    // Fonts are found by file name; the next director may search other resources.
    detail::closeAllFonts();
    gDirector = nullptr;
}

// The first scene enters at once, without waiting for a frame. This and replaceScene() hand over
// to each other, but on opposite states of mRunningScene, so they cannot loop.
void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (mRunningScene) {
        replaceScene(scene);
        return;
    }
    mRunningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    markDirty();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (!mRunningScene) {
        runWithScene(scene);
        return;
    }
    // The last request before the swap wins: with A running, asking for B and then C in one frame
    // enters only C.
    mNextScene = scene;
}

// Counts a transition that is still waiting for its turn as well as one already running.
bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(mRunningScene.get()) != nullptr ||
           dynamic_cast<TransitionScene*>(mNextScene.get()) != nullptr;
}

// Needs a waiting scene; mainLoop() checks for it. From scene A to a transition, A is left alone
// and the transition enters. From the transition to its own incoming scene B, the transition
// leaves and B simply carries on. From the transition to some other scene C, both the transition
// and B leave, then C enters.
void Director::setNextScene() {
    RefPtr<Scene> next = std::move(mNextScene);
    RefPtr<Scene> previous = mRunningScene;
    const bool previousIsTransition = dynamic_cast<TransitionScene*>(previous.get()) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // A transition takes the outgoing scene over and ends it itself.
    if (previous && !nextIsTransition) {
        // A scene that has already exited must not exit twice, but its cleanup is still due.
        if (previous->isRunning()) {
            previous->onExitTransitionDidStart();
            previous->onExit();
        }
        previous->cleanup();
    }
    mRunningScene = next;
    // The scene a transition hands over has already entered; one that lost its turn to a
    // replacement made mid-transition leaves now.
    Scene* handedOver =
        previousIsTransition ? static_cast<TransitionScene*>(previous.get())->getInScene() : nullptr;
    if (handedOver && handedOver != next.get() && !nextIsTransition && handedOver->isRunning()) {
        handedOver->onExitTransitionDidStart();
        handedOver->onExit();
        handedOver->cleanup();
    }
    // Entering a handed over scene again would run its onEnter() twice. When no transition came
    // before, handedOver is null and the next scene always enters.
    if (next.get() != handedOver || nextIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (!nextIsTransition) {
        // The screen that left takes its pictures along (the renderer lets go of them once it
        // has drawn the new screen).
        TextureCache::getInstance().removeUnusedTextures();
        mTexturesToRelease = true;
    }
    markDirty();
}

void Director::setOpenGLView(View* view) {
    mView = view;
    markDirty();
}

// Without a view, layout still gets a usable portrait size.
Size Director::getWinSize() const {
    return mView ? mView->getDesignResolutionSize() : Size(1080, 1920);
}

Size Director::getVisibleSize() const {
    return mView ? mView->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return mView ? mView->getVisibleOrigin() : Vec2();
}

// Zero and negative values are ignored and the former interval stays.
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) {
        mAnimationInterval = seconds;
    }
}

void Director::mainLoop(float dt) {
    // Posts from other threads are handled at the frame boundary, before time moves on.
    NotificationCenter::getInstance().drainPending();
    // A found path is trusted for one frame at most, so a file that appears earlier in the search
    // order is picked up by the next frame.
    FileUtils::getInstance().forgetFoundPaths();
    ++mTotalFrames;
    mTotalTime += dt;
    mActionManager.beginFrame();
    mScheduler.update(dt);
    mActionManager.update(dt);
    // Swapped after the updates; a replacement asked for while the new scene enters waits for the
    // next frame.
    if (mNextScene) {
        setNextScene();
    }
    // However many settings changed during the frame, they are written out together here.
    if (UserDefault* settings = detail::liveUserDefault(); settings && settings->hasUnflushedChanges()) {
        settings->flush();
    }
    // Last, so that autoreleased objects made during the frame stay valid until all its work is
    // done.
    AutoreleasePool::getInstance().clear();
}

// A null renderer means the view's own; with neither there is nothing to draw on.
void Director::drawScene(Renderer* renderer) {
    Renderer* shown = mView ? mView->getRenderer() : nullptr;
    Renderer* target = renderer ? renderer : shown;
    if (!target) {
        return;
    }
    target->beginFrame(mClearColor);
    if (mRunningScene) {
        mRunningScene->visit(*target, AffineTransform{}, 255);
    }
    target->endFrame();
    // A screenshot drawn elsewhere leaves the screen as stale as it was.
    if (target == shown) {
        // Read after drawing, so changes marked while the scene was being visited count as drawn
        // and do not ask for yet another frame.
        mDrawnGeneration = mChangeGeneration;
        if (mTexturesToRelease) {
            mTexturesToRelease = false;
            TextureCache::getInstance().removeUnusedTextures();
        }
    }
}

// Zero means a frame is due now; otherwise the scheduler tells how long nothing will happen.
double Director::secondsUntilBusy() const {
    if (needsRedraw() || mNextScene || mActionManager.hasActiveActions() ||
        NotificationCenter::getInstance().pendingCount() > 0) {
        return 0;
    }
    return mScheduler.secondsUntilDue();
}

// Differs from secondsUntilBusy() only in asking for finite actions: when an endless action is all
// that runs, this one still allows a wait.
double Director::secondsUntilBusyButEndless() const {
    if (needsRedraw() || mNextScene || mActionManager.hasActiveFiniteActions() ||
        NotificationCenter::getInstance().pendingCount() > 0) {
        return 0;
    }
    return mScheduler.secondsUntilDue();
}

bool Director::needsRedraw() const {
    return mChangeGeneration != mDrawnGeneration;
}

} // namespace engine
