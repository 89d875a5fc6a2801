#include "engine/TransitionPageTurn.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <algorithm>

namespace engine {

namespace {

AffineTransform translated(const AffineTransform& t, float x, float y) {
    AffineTransform r = t;
    r.tx += t.a * x + t.c * y;
    r.ty += t.b * x + t.d * y;
    return r;
}

// The top page is lifted at its right edge and folded back over itself: the part left of the
// fold still shows, the flap (the page's back) lies over it, and the page below shows to the right.
void drawFold(Renderer& renderer, const AffineTransform& world, Scene* below, Scene* top, float turned) {
    const Size win = Director::getInstance()->getWinSize();
    const float fold = win.width * (1 - turned);
    if (below) {
        below->visit(renderer, world, 255);
    }
    const float shadowWidth = std::min(win.width - fold, win.width * 0.06f);
    if (shadowWidth > 0) {
        renderer.drawRect(Size(shadowWidth, win.height), translated(world, fold, 0),
                          Color4B(0, 0, 0, uint8_t(90 * (1 - turned))));
    }
    if (top && fold > 0) {
        renderer.setClipRect(Rect(0, 0, fold, win.height), world);
        top->visit(renderer, world, 255);
        renderer.clearClipRect();
    }
    const float flapLeft = std::max(0.0f, fold - win.width * turned);
    const float flapWidth = fold - flapLeft;
    if (flapWidth > 0) {
        renderer.drawRect(Size(flapWidth, win.height), translated(world, flapLeft, 0),
                          Color4B(236, 232, 222, 255));
        const float edge = std::min(flapWidth, win.width * 0.03f);
        renderer.drawRect(Size(edge, win.height), translated(world, fold - edge, 0), Color4B(0, 0, 0, 50));
    }
}

} // namespace

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    return makeAutoreleased<TransitionPageTurn>(duration, scene, backwards);
}

bool TransitionPageTurn::init(float duration, Scene* scene, bool backwards) {
    mBackwards = backwards;
    return initWithDuration(duration, scene);
}

void TransitionPageTurn::updateTransition(float progress) {
    mProgress = std::clamp(progress, 0.0f, 1.0f);
}

void TransitionPageTurn::drawTransition(Renderer& renderer, const AffineTransform& parentTransform) {
    if (mBackwards) {
        // The same fold played backwards, with the incoming page on top.
        drawFold(renderer, parentTransform, mOutScene.get(), mInScene.get(), 1 - mProgress);
    } else {
        drawFold(renderer, parentTransform, mInScene.get(), mOutScene.get(), mProgress);
    }
}

} // namespace engine
