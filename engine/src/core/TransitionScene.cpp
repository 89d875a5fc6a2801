/*
 * Runs a timed change between two scenes: a scheduled callback turns elapsed time into progress
 * from 0 to 1, and finish hands the incoming scene to the director. Event dispatch is off from
 * onEnter until onExit, and drawing is left to drawTransition.
 */
#include "engine/TransitionScene.h"

#include "EngineInternal.h"
#include "engine/Director.h"

#include <algorithm>

namespace engine {

namespace {
const char* const TRANSITION_KEY = "transition.progress";
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        return false;
    }
    Scene::init();
    mDuration = std::max(0.0f, duration);
    mInScene = incoming;
    Scene* running = Director::getInstance()->getRunningScene();
    // If another transition is running, its incoming scene becomes the outgoing one here, rather
    // than the transition itself.
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        running = transition->getInScene();
    }
    if (running != incoming) {
        mOutScene = running;
    }
    return true;
}

void TransitionScene::finish() {
    if (mFinished) {
        return;
    }
    // Set before the calls below, so a nested call returns at once and the scene is replaced only
    // once.
    mFinished = true;
    unschedule(TRANSITION_KEY);
    updateTransition(1.0f);
    Director::getInstance()->replaceScene(mInScene.get());
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (mOutScene) {
        mOutScene->onExitTransitionDidStart();
    }
    mInScene->onEnter();
    mElapsed = 0;
    updateTransition(0.0f);
    schedule(
        [this](float dt) {
            mElapsed += dt;
            markDirty();
            // A zero duration ends on the first tick, which also avoids dividing by zero.
            if (mDuration <= 0 || mElapsed + float(detail::TIME_EPSILON) >= mDuration) {
                finish();
            } else {
                updateTransition(mElapsed / mDuration);
            }
        },
        0.0f, TRANSITION_KEY);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    if (mOutScene && mOutScene->isRunning()) {
        mOutScene->onExit();
    }
    mInScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (mOutScene) {
        mOutScene->cleanup();
        mOutScene.reset();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t) {
    drawTransition(renderer, parentTransform);
}

} // namespace engine
