/*
 * Draws a plain rectangle over the node's content size. The colour is split into the node's own
 * colour and opacity, so that later changes to either show up without extra state here.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create();
    layer->initWithColor(color, width, height);
    return layer;
}

bool LayerColor::init() {
    const Size size = Director::getInstance()->getVisibleSize();
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first: it sets the size to the visible area, which would otherwise overwrite the
    // size asked for.
    Layer::init();
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (opacity == 0) {
        return;
    }
    const Color3B& c = getColor();
    // The opacity passed in already includes that of cascading parents, so the node's own value is
    // not used here.
    renderer.drawRect(getContentSize(), transform, Color4B(c.r, c.g, c.b, opacity));
}

} // namespace engine
