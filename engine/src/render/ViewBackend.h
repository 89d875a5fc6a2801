#pragma once

#include "DesignMapping.h"

#include <memory>
#include <string>

namespace engine {
class Renderer;
class View;
} // namespace engine

namespace engine::detail {

// What a View needs from its platform: a renderer for the frame and the window's events.
class ViewBackend {
public:
    virtual ~ViewBackend() = default;
    // What frames are drawn with, at the output's pixel size; nullptr when drawing is impossible
    // (logged).
    virtual Renderer* renderer() = 0;
    // Draws at the frame size, for screenshots (the same renderer when the output is the frame).
    virtual Renderer* frameRenderer() = 0;
    // Design points to frame pixels.
    virtual void setMapping(const DesignMapping& mapping) = 0;
    virtual void resize(int frameWidth, int frameHeight) = 0;
    // Turns pending window events into touches and keys; false once the window was closed.
    virtual bool pollEvents(View& view) = 0;
    virtual void waitForEvents(double seconds) = 0;
    virtual void setIcon(const std::string& /*picturePath*/) {}
};

// nullptr when no window can be opened (no display); the caller falls back to headless.
std::unique_ptr<ViewBackend> createWindowBackend(const std::string& title, int frameWidth, int frameHeight,
                                                 float windowScale);
std::unique_ptr<ViewBackend> createHeadlessBackend(int frameWidth, int frameHeight);

} // namespace engine::detail
