/*
 * Keeps a dimming layer stretched over the visible screen while it hangs on a panel that may move
 * or scale. attach colours the veil from OverlayStyle::BACKDROP and adds it to the panel; from
 * onEnter on, each update converts the screen's corners into the panel's space and follows any
 * change.
 */
#include "ui/ScreenVeil.h"

#include "ui/OverlayStyle.h"

#include "engine/Director.h"

#include <algorithm>
#include <cmath>

using namespace engine;

ScreenVeil* ScreenVeil::attach(Node* panel) {
    if (!panel)
        return nullptr;
    auto* veil = makeAutoreleased<ScreenVeil>();
    if (!veil)
        return nullptr;
    veil->setColor(Color3B(OverlayStyle::BACKDROP.r, OverlayStyle::BACKDROP.g, OverlayStyle::BACKDROP.b));
    veil->setOpacity(OverlayStyle::BACKDROP.a);
    veil->setName(NODE_NAME);
    panel->addChild(veil, Z_ORDER);
    return veil;
}

void ScreenVeil::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
    // Covers at once instead of waiting for the first update.
    coverScreen();
}

void ScreenVeil::update(float /*dt*/) {
    coverScreen();
}

// Unchanged geometry is left alone, so a panel at rest redraws nothing.
void ScreenVeil::coverScreen() {
    const Node* panel = getParent();
    // A panel scaled to zero, as at the start of a pop-up, has no inverse transform to convert
    // with.
    if (!panel || panel->getScaleX() == 0 || panel->getScaleY() == 0)
        return;
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 low = panel->convertToNodeSpace(origin);
    const Vec2 high = panel->convertToNodeSpace(origin + Vec2(visible.width, visible.height));
    // A negative panel scale swaps the corners, hence min and fabs. With the panel's origin at
    // (100, 200) and scale 0.5, a 1080x1920 screen at origin 0 gives corner (-200, -400) and size
    // 2160x3840.
    const Vec2 corner(std::min(low.x, high.x), std::min(low.y, high.y));
    const Size size(std::fabs(high.x - low.x), std::fabs(high.y - low.y));
    if (getPosition() != corner)
        setPosition(corner);
    if (getContentSize() != size)
        setContentSize(size);
}
