#pragma once

#include "engine/Layer.h"

namespace engine {

// A filled rectangle of its content size, in its colour and opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getClassName() const override { return "LayerColor"; }
    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;
};

} // namespace engine
