/*
 * Fades between two scenes through a solid colour. Progress is stored by updateTransition and read
 * by drawTransition, which visits just one scene per draw and lays a colour rectangle of varying
 * opacity over it, so the swap at the midpoint happens under full cover.
 */
#include "engine/TransitionFade.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return makeAutoreleased<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    mColor = color;
    return initWithDuration(duration, scene);
}

void TransitionFade::updateTransition(float progress) {
    mProgress = std::clamp(progress, 0.0f, 1.0f);
}

void TransitionFade::drawTransition(Renderer& renderer, const AffineTransform& parentTransform) {
    // First half: the old screen sinks into the colour; second half: the new one rises out of it.
    const bool firstHalf = mProgress < 0.5f;
    Scene* shown = firstHalf ? mOutScene.get() : mInScene.get();
    if (shown) {
        shown->visit(renderer, parentTransform, 255);
    }
    // Cover climbs to 1 at the midpoint and falls again: progress 0.25 and 0.75 both give 0.5,
    // hence alpha 128.
    const float cover = firstHalf ? mProgress * 2 : (1 - mProgress) * 2;
    const auto alpha = uint8_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255));
    renderer.drawRect(Director::getInstance()->getWinSize(), parentTransform,
                      Color4B(mColor.r, mColor.g, mColor.b, alpha));
}

} // namespace engine
