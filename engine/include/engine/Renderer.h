#pragma once

#include "engine/Texture2D.h"
#include "engine/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What nodes draw with. World space is in design points with the origin at the bottom left;
// a backend maps it onto its pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    // Draws sourceRect of texture (texture pixels, origin top left) into the local rectangle
    // (0, 0, localSize) mapped to world space by transform.
    virtual void drawTexture(Texture2D* texture, const Rect& sourceRect, const Size& localSize,
                             const AffineTransform& transform, const Color3B& tint, uint8_t opacity,
                             bool flipX, bool flipY) = 0;
    virtual void drawRect(const Size& localSize, const AffineTransform& transform, const Color4B& color) = 0;
    // Limits drawing to rect (local space of transform, as an axis-aligned box in world space)
    // until clearClipRect; used by transitions that show part of a screen.
    virtual void setClipRect(const Rect& rect, const AffineTransform& transform) = 0;
    virtual void clearClipRect() = 0;
    virtual void endFrame() = 0;
    // Writes the last drawn frame as a PNG; false (logged) on failure.
    virtual bool saveFrameToPng(const std::string& path) = 0;
    // The last drawn frame as RGBA bytes, rows from the top; false (logged) on failure.
    virtual bool readFrame(std::vector<uint32_t>& rgba) = 0;
    virtual Size getOutputSize() const = 0;
    // Output pixels per local unit along x and y for things drawn with transform (text is
    // rasterised at the size it is shown).
    virtual Vec2 getPixelScale(const AffineTransform& transform) const = 0;
    // Draw calls of the last frame, and texture uploads so far, for tests and benchmarks.
    virtual unsigned getDrawCallCount() const = 0;
    virtual unsigned getUploadCount() const = 0;
};

} // namespace engine
