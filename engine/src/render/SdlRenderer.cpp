#include "SdlRenderer.h"

#include "PngFile.h"
#include "SurfaceCanvas.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

bool isAxisAligned(const AffineTransform& t) {
    return std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f;
}

// Every pixel a draw with these corners may touch, with a pixel to spare for filtering.
PixelRect reach(const float xs[4], const float ys[4]) {
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
    return PixelRect{x0, y0, int(std::ceil(right)) + 1 - x0, int(std::ceil(bottom)) + 1 - y0};
}

} // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Canvas> canvas) : mCanvas(std::move(canvas)) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    std::unique_ptr<Canvas> canvas(SurfaceCanvas::createInMemory(width, height));
    if (!canvas) {
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(std::move(canvas));
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::setMapping(const DesignMapping& mapping) {
    mMapping = mapping;
    mFullRedraw = true;
}

Size SdlRenderer::getOutputSize() const {
    return Size(float(mCanvas->width()), float(mCanvas->height()));
}

Vec2 SdlRenderer::getPixelScale(const AffineTransform& t) const {
    return Vec2(std::hypot(t.a, t.b) * mMapping.scaleX, std::hypot(t.c, t.d) * mMapping.scaleY);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!(clearColor == mClearColor)) {
        mClearColor = clearColor;
        mFullRedraw = true;
    }
    mCurrent.clear();
    mClipping = false;
}

void SdlRenderer::toPixels(const AffineTransform& transform, const Size& size, float xs[4],
                           float ys[4]) const {
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    const float height = float(mCanvas->height());
    for (int i = 0; i < 4; ++i) {
        const Vec2 world = transform.apply(corners[i]);
        xs[i] = mMapping.offsetX + world.x * mMapping.scaleX;
        ys[i] = height - (mMapping.offsetY + world.y * mMapping.scaleY);
    }
}

void SdlRenderer::record(DrawCommand command, bool opaque) {
    command.bounds =
        command.axisAligned ? Canvas::snapped(command.xs, command.ys) : reach(command.xs, command.ys);
    if (command.clipped) {
        command.bounds = command.bounds.intersection(command.clip);
    }
    if (command.bounds.isEmpty()) {
        return;
    }
    if (opaque && command.axisAligned && command.color.a == 255) {
        command.cover = command.bounds;
    }
    mCurrent.add(std::move(command));
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& sourceRect, const Size& localSize,
                              const AffineTransform& transform, const Color3B& tint, uint8_t opacity,
                              bool flipX, bool flipY) {
    if (!texture || opacity == 0 || localSize.width <= 0 || localSize.height <= 0 ||
        sourceRect.size.width <= 0 || sourceRect.size.height <= 0) {
        return;
    }
    DrawCommand command;
    command.texture = texture;
    command.textureSerial = texture->getSerial();
    command.source = sourceRect;
    toPixels(transform, localSize, command.xs, command.ys);
    command.color = Color4B(tint, opacity);
    command.axisAligned = isAxisAligned(transform);
    // A mirrored transform draws the picture mirrored into the same box.
    command.flipX = flipX != (command.axisAligned && transform.a < 0);
    command.flipY = flipY != (command.axisAligned && transform.d < 0);
    command.clipped = mClipping;
    command.clip = mClip;
    record(std::move(command), texture->isOpaque());
}

void SdlRenderer::drawRect(const Size& localSize, const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || localSize.width <= 0 || localSize.height <= 0) {
        return;
    }
    DrawCommand command;
    toPixels(transform, localSize, command.xs, command.ys);
    command.color = color;
    command.axisAligned = isAxisAligned(transform);
    command.clipped = mClipping;
    command.clip = mClip;
    record(std::move(command), true);
}

void SdlRenderer::setClipRect(const Rect& rect, const AffineTransform& transform) {
    AffineTransform local = transform;
    local.tx += transform.a * rect.origin.x + transform.c * rect.origin.y;
    local.ty += transform.b * rect.origin.x + transform.d * rect.origin.y;
    float xs[4], ys[4];
    toPixels(local, rect.size, xs, ys);
    mClip = Canvas::snapped(xs, ys);
    mClipping = true;
}

void SdlRenderer::clearClipRect() {
    mClipping = false;
}

void SdlRenderer::paint(const PixelRect& box) {
    const auto& commands = mCurrent.commands();
    size_t first = 0;
    bool covered = false;
    if (mOcclusion) {
        for (size_t i = commands.size(); i-- > 0;) {
            if (commands[i].cover.contains(box)) {
                first = i;
                covered = true;
                break;
            }
        }
    }
    if (!covered) {
        mCanvas->clear(box, mClearColor);
    }
    for (size_t i = first; i < commands.size(); ++i) {
        if (commands[i].bounds.intersects(box)) {
            mCanvas->draw(commands[i], box);
        }
    }
}

void SdlRenderer::endFrame() {
    const PixelRect frame{0, 0, mCanvas->width(), mCanvas->height()};
    mPainted =
        mFullRedraw ? std::vector<PixelRect>{frame} : DrawList::changedRegion(mPrevious, mCurrent, frame);
    mCanvas->drawCalls = 0;
    mPaintedPixels = 0;
    for (const PixelRect& box : mPainted) {
        paint(box);
        mPaintedPixels += box.area();
    }
    mCanvas->present(mPainted);
    mDrawCalls = mCanvas->drawCalls;
    mPrevious.swap(mCurrent);
    mCurrent.clear();
    mFullRedraw = false;
}

bool SdlRenderer::readFrame(std::vector<uint32_t>& rgba) {
    return mCanvas->read(rgba);
}

bool SdlRenderer::saveFrameToPng(const std::string& path) {
    std::vector<uint32_t> pixels;
    if (!readFrame(pixels)) {
        return false;
    }
    std::string error;
    if (!writePngFile(path, mCanvas->width(), mCanvas->height(), pixels.data(), error)) {
        log("Renderer: cannot write '%s': %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace engine::detail
