#pragma once

#include "DrawList.h"

#include <vector>

namespace engine::detail {

// Where a renderer's draws land: pixels that stay between frames, so only changed boxes
// need painting, and a way to show the painted boxes.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills box with colour, alpha included (no blending).
    virtual void clear(const PixelRect& box, const Color4B& color) = 0;
    // Draws command, changing no pixel outside region.
    virtual void draw(const DrawCommand& command, const PixelRect& region) = 0;
    // Shows the boxes painted since the last present.
    virtual void present(const std::vector<PixelRect>& boxes) = 0;
    // The whole canvas as RGBA bytes, rows top to bottom; false (logged) when unreadable.
    virtual bool read(std::vector<uint32_t>& rgba) = 0;
    // Output pixels an axis-aligned picture covers: corners rounded to the nearest pixel edge.
    static PixelRect snapped(const float xs[4], const float ys[4]);
    unsigned drawCalls = 0;
    unsigned uploads = 0;
};

} // namespace engine::detail
