#pragma once

#include "engine/Ref.h"
#include "engine/Types.h"

#include <memory>
#include <string>

namespace engine {

class Renderer;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL };

// The game's window (or its headless stand-in): frame size in pixels, the design resolution
// the scene is laid out in, and the renderer that draws it.
class View : public Ref {
public:
    // Uses the frame size, headless flag and window scale of the launch options.
    static View* create(const std::string& title);
    bool init(const std::string& title);
    const std::string& getTitle() const { return mTitle; }
    Size getFrameSize() const { return mFrameSize; }
    void setFrameSize(float width, float height);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    bool isHeadless() const { return mHeadless; }
    // The window's icon from a picture file (full path); nothing happens headless.
    void setWindowIcon(const std::string& fullPath);
    // True when a window was asked for and none could be opened.
    bool isWindowMissing() const { return mWindowMissing; }
    // Created lazily: a headless view makes its software renderer on the first screenshot.
    Renderer* getRenderer();
    // Draws at the frame size for screenshots, whatever the window's size (the same renderer
    // headless).
    Renderer* getFrameRenderer();
    // Window events into touches and keys; false once the window was closed.
    bool pollEvents();
    // Sleeps up to seconds, waking early when a window event arrives.
    void waitForEvents(double seconds);
    // Converts a window pixel position (origin top left) into design points (origin bottom left).
    Vec2 windowToDesign(float px, float py) const;

protected:
    ~View() override;

private:
    std::string mTitle;
    Size mFrameSize{1080, 1920};
    Size mDesignSize{1080, 1920};
    ResolutionPolicy mPolicy = ResolutionPolicy::EXACT_FIT;
    bool mHeadless = true;
    bool mWindowMissing = false;
    float mWindowScale = 0;
    struct Backend;
    std::unique_ptr<Backend> mBackend;
};

} // namespace engine
