/*
 * Connects a drawing backend, in a window or in memory, with the design coordinates the game uses.
 * init() picks the backend from the launch options, and setDesignResolutionSize() works out the
 * scale and offset between design and frame, keeping one copy here and giving one to the backend.
 * Visible area and pointer conversion are both worked out from that copy, so every size change has
 * to pass through there.
 */
#include "engine/View.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "render/ViewBackend.h"

#include <algorithm>

namespace engine {

struct View::Backend {
    std::unique_ptr<detail::ViewBackend> impl;
    detail::DesignMapping mapping;
};

View* View::create(const std::string& title) {
    return makeAutoreleased<View>(title);
}

bool View::init(const std::string& title) {
    mTitle = title;
    mBackend = std::make_unique<Backend>();
    const Application* application = Application::getInstance();
    LaunchOptions options;
    if (application) {
        options = application->getLaunchOptions();
    }
    // With no Application there are no launch options to follow, so the view takes the defaults
    // and draws in memory.
    mHeadless = !application || options.headless;
    mFrameSize = Size(float(options.frameWidth), float(options.frameHeight));
    mDesignSize = mFrameSize;
    mWindowScale = options.windowScale;
    if (!mHeadless) {
        mBackend->impl =
            detail::createWindowBackend(title, options.frameWidth, options.frameHeight, mWindowScale);
        if (!mBackend->impl) {
            log("View: running without a window");
            // A window that cannot be opened is not an error: the view falls back to the headless
            // backend below, and mWindowMissing keeps this apart from a headless run that was
            // asked for.
            mHeadless = true;
            mWindowMissing = true;
        }
    }
    if (mHeadless) {
        mBackend->impl = detail::createHeadlessBackend(options.frameWidth, options.frameHeight);
    }
    setDesignResolutionSize(mDesignSize.width, mDesignSize.height, mPolicy);
    return true;
}

View::~View() = default;

void View::setWindowIcon(const std::string& fullPath) {
    if (!mHeadless && mBackend->impl) {
        mBackend->impl->setIcon(fullPath);
    }
}

void View::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    mFrameSize = Size(width, height);
    mBackend->impl->resize(int(width), int(height));
    // The scale depends on the frame size, so the mapping is worked out again for the unchanged
    // design size.
    setDesignResolutionSize(mDesignSize.width, mDesignSize.height, mPolicy);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        return;
    }
    mDesignSize = Size(width, height);
    mPolicy = policy;
    const float sx = mFrameSize.width / width;
    const float sy = mFrameSize.height / height;
    detail::DesignMapping mapping;
    switch (policy) {
    case ResolutionPolicy::EXACT_FIT:
        mapping.scaleX = sx;
        mapping.scaleY = sy;
        break;
    case ResolutionPolicy::NO_BORDER:
    case ResolutionPolicy::SHOW_ALL: {
        // For a 640x960 design in a 1080x1920 frame, sx is 1.6875 and sy is 2. SHOW_ALL takes
        // 1.6875 and leaves bars of 150 pixels above and below; NO_BORDER takes 2 and gets offsetX
        // -100, cutting 100 pixels off each side.
        const float scale = policy == ResolutionPolicy::NO_BORDER ? std::max(sx, sy) : std::min(sx, sy);
        mapping.scaleX = mapping.scaleY = scale;
        mapping.offsetX = (mFrameSize.width - width * scale) / 2;
        mapping.offsetY = (mFrameSize.height - height * scale) / 2;
        break;
    }
    }
    mBackend->mapping = mapping;
    mBackend->impl->setMapping(mapping);
    if (Director* director = Director::getInstance(); director->getOpenGLView() == this) {
        director->markDirty();
    }
}

Size View::getVisibleSize() const {
    if (mPolicy != ResolutionPolicy::NO_BORDER) {
        return mDesignSize;
    }
    const auto& m = mBackend->mapping;
    // In the NO_BORDER example above, 1080 / 2 shows 540 of the 640 design units across and all
    // 960 upwards, so getVisibleOrigin() gives (50, 0). The min keeps rounding from exceeding the
    // design size.
    return Size(std::min(mDesignSize.width, mFrameSize.width / m.scaleX),
                std::min(mDesignSize.height, mFrameSize.height / m.scaleY));
}

Vec2 View::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((mDesignSize.width - visible.width) / 2, (mDesignSize.height - visible.height) / 2);
}

Renderer* View::getRenderer() {
    return mBackend->impl->renderer();
}

Renderer* View::getFrameRenderer() {
    return mBackend->impl->frameRenderer();
}

bool View::pollEvents() {
    return mBackend->impl->pollEvents(*this);
}

void View::waitForEvents(double seconds) {
    mBackend->impl->waitForEvents(seconds);
}

Vec2 View::windowToDesign(float px, float py) const {
    const auto& m = mBackend->mapping;
    // Window y grows downwards and design y upwards, so y is flipped before the mapping is undone.
    const float upY = mFrameSize.height - py;
    return Vec2((px - m.offsetX) / m.scaleX, (upY - m.offsetY) / m.scaleY);
}

} // namespace engine
