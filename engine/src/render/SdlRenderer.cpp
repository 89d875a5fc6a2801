/*
 * Records a frame's draws and repaints only what differs from the frame before. Between beginFrame
 * and endFrame, drawTexture and drawRect turn design-space shapes into commands in output pixels
 * and add them to mCurrent. endFrame compares that list with mPrevious, paints the changed boxes,
 * fills the bars around the content box when needed, presents, and swaps the lists. This relies on
 * the canvas keeping its pixels between frames, so a change the lists cannot show, such as a new
 * clear colour, sets mFullRedraw.
 */
#include "SdlRenderer.h"

#include "PngFile.h"
#include "SurfaceCanvas.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Compared with a bar's shorter side. If every bar is 7 pixels or less they stay plain; a single
// bar of 8 gives the blurred backdrop to all of them.
constexpr int THIN_BAR = 8;

// A quarter turn fails this test too, since its b and c are not zero, and is then handled like any
// other rotation.
bool isAxisAligned(const AffineTransform& t) {
    return std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f;
}

// Every pixel a draw with these corners may touch, with a pixel to spare for filtering.
PixelRect reach(const float xs[4], const float ys[4]) {
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    // Corners from 10.2 to 20.5 give x0 = 9 and a right edge of 22, so a width of 13.
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(top)) - 1;
    return PixelRect{x0, y0, int(std::ceil(right)) + 1 - x0, int(std::ceil(bottom)) + 1 - y0};
}

} // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Canvas> canvas) : mCanvas(std::move(canvas)) {}

// Returns null when the in-memory canvas cannot be created.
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
    // The lengths of the transform's two axes, so rotation alone does not change the result: a =
    // 0.6 and b = 0.8 with a mapping scale of 2 give 2.
    return Vec2(std::hypot(t.a, t.b) * mMapping.scaleX, std::hypot(t.c, t.d) * mMapping.scaleY);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    // The clear colour is not part of any command, so comparing the lists would miss this change.
    if (!(clearColor == mClearColor)) {
        mClearColor = clearColor;
        mFullRedraw = true;
    }
    // A clip left set by the previous frame does not carry over.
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
        // World y grows upwards and output rows grow downwards: on a canvas 600 high, with no
        // offset and a scale of 1, y = 100 lands on row 500.
        ys[i] = height - (mMapping.offsetY + world.y * mMapping.scaleY);
    }
}

// Works out bounds and cover from the corners, colour and clip, so these must be set before the
// call.
void SdlRenderer::record(DrawCommand command, bool opaque) {
    command.bounds =
        command.axisAligned ? Canvas::snapped(command.xs, command.ys) : reach(command.xs, command.ys);
    if (command.clipped) {
        command.bounds = command.bounds.intersection(command.clip);
    }
    // A draw clipped away entirely is dropped, so it cannot show up later as a change.
    if (command.bounds.isEmpty()) {
        return;
    }
    // The cover must hold only pixels that are really painted. The bounds of a rotated draw
    // include corners it leaves alone, so it gets no cover.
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
    // drawsSameAs compares this number, not the texture pointer.
    command.textureSerial = texture->getSerial();
    command.source = sourceRect;
    toPixels(transform, localSize, command.xs, command.ys);
    command.color = Color4B(tint, opacity);
    command.axisAligned = isAxisAligned(transform);
    // A mirrored transform draws the picture mirrored into the same box.
    command.flipX = flipX != (command.axisAligned && transform.a < 0);
    // Two mirrorings cancel out: flipY together with a negative d draws the picture upright.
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

// Replaces the current clip rather than narrowing it, and affects only draws recorded afterwards,
// as each command keeps its own copy.
void SdlRenderer::setClipRect(const Rect& rect, const AffineTransform& transform) {
    AffineTransform local = transform;
    // toPixels measures from the local origin, so the rectangle's origin is moved into the
    // translation first: with a = 2 and c = 0, an x of 5 adds 10 to tx.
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

// Searches from the topmost draw down for one that covers the whole box opaquely and starts there,
// skipping the clear and everything beneath. With five draws and a cover at index 3, only 3 and 4
// are considered.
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

void SdlRenderer::setContentBox(const PixelRect& box) {
    // Setting the same box again costs nothing. A new one drops the backdrop, which was averaged
    // from the old box.
    if (!(box == mContent)) {
        mContent = box;
        mBackdrop.reset();
        mFullRedraw = true;
    }
}

PixelRect SdlRenderer::contentBox() const {
    const PixelRect canvas{0, 0, mCanvas->width(), mCanvas->height()};
    // An empty content box stands for the whole canvas, which leaves no bars.
    return mContent.isEmpty() ? canvas : mContent.intersection(canvas);
}

std::vector<PixelRect> SdlRenderer::barsAround(const PixelRect& content) const {
    const int w = mCanvas->width(), h = mCanvas->height();
    std::vector<PixelRect> bars;
    // The side bars take the full height and the other two only the content's width, so they do
    // not overlap. On a 1000 by 600 canvas, content of 800 by 600 at x = 100 leaves two side bars
    // 100 wide; the other two have no height and are dropped.
    const PixelRect candidates[] = {
        {0, 0, content.x, h},
        {content.x + content.w, 0, w - content.x - content.w, h},
        {content.x, 0, content.w, content.y},
        {content.x, content.y + content.h, content.w, h - content.y - content.h},
    };
    for (const PixelRect& bar : candidates) {
        if (!bar.isEmpty()) {
            bars.push_back(bar);
        }
    }
    return bars;
}

// The frame shrunk to a handful of pixels a side by averaging: drawn back at the canvas's size with
// linear filtering, that is a soft blur of it.
bool SdlRenderer::renewBackdrop(const PixelRect& content) {
    std::vector<uint32_t> rgba;
    if (content.isEmpty() || !mCanvas->read(rgba)) {
        return false;
    }
    const int canvasWidth = mCanvas->width();
    // Nine columns, with as many rows as keep the content's shape: 1600 by 900 gives 5. The
    // minimum of 1 serves very wide content.
    const int bw = 9, bh = std::max(1, int(std::lround(9.0 * content.h / std::max(1, content.w))));
    std::vector<uint32_t> small(size_t(bw) * size_t(bh));
    for (int by = 0; by < bh; ++by) {
        // Each cell ends where the next begins, so the integer division leaves no gaps between
        // them.
        const int y0 = content.y + by * content.h / bh, y1 = content.y + (by + 1) * content.h / bh;
        for (int bx = 0; bx < bw; ++bx) {
            const int x0 = content.x + bx * content.w / bw, x1 = content.x + (bx + 1) * content.w / bw;
            uint64_t sum[3] = {0, 0, 0};
            uint64_t n = 0;
            // Sampling every second pixel both ways reads about a quarter of them.
            for (int y = y0; y < y1; y += 2) {
                for (int x = x0; x < x1; x += 2) {
                    const auto* p =
                        reinterpret_cast<const uint8_t*>(&rgba[size_t(y) * size_t(canvasWidth) + size_t(x)]);
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            }
            auto* out = reinterpret_cast<uint8_t*>(&small[size_t(by) * size_t(bw) + size_t(bx)]);
            // Three fifths of the average: a sum of 1000 over 10 samples gives 60. Content
            // narrower than the grid leaves some cells without samples, and those turn black
            // instead of dividing by zero.
            for (int c = 0; c < 3; ++c) {
                // Darkened, so the frame itself stands out in the middle.
                out[c] = n ? uint8_t(sum[c] * 3 / (n * 5)) : 0;
            }
            out[3] = 255;
        }
    }
    mBackdrop = Texture2D::createWithPixels(bw, bh, std::move(small), "backdrop");
    return mBackdrop.get() != nullptr;
}

void SdlRenderer::paintBar(const PixelRect& bar) {
    // Without a backdrop the bar keeps this colour.
    mCanvas->clear(bar, mClearColor);
    if (!mBackdrop) {
        return;
    }
    // The blurred frame stretched to cover the whole canvas, keeping its shape, centred.
    const float w = float(mCanvas->width()), h = float(mCanvas->height());
    const float bw = float(mBackdrop->getPixelsWide()), bh = float(mBackdrop->getPixelsHigh());
    // The larger ratio fills both directions. For a 9 by 5 backdrop on 1000 by 600 it is 120, so
    // the picture is 1080 wide and starts at x = -40.
    const float scale = std::max(w / bw, h / bh);
    const float left = (w - bw * scale) / 2, top = (h - bh * scale) / 2;
    DrawCommand command;
    command.texture = mBackdrop;
    command.textureSerial = mBackdrop->getSerial();
    command.source = Rect(0, 0, bw, bh);
    const float xs[4] = {left, left + bw * scale, left + bw * scale, left};
    const float ys[4] = {top, top, top + bh * scale, top + bh * scale};
    std::copy(xs, xs + 4, command.xs);
    std::copy(ys, ys + 4, command.ys);
    command.color = Color4B(255, 255, 255, 255);
    // Set directly because this command bypasses record and never enters mCurrent; changedRegion
    // therefore knows nothing of the bars.
    command.bounds = bar;
    mCanvas->draw(command, bar);
}

void SdlRenderer::endFrame() {
    const PixelRect frame = contentBox();
    mPainted =
        mFullRedraw ? std::vector<PixelRect>{frame} : DrawList::changedRegion(mPrevious, mCurrent, frame);
    mCanvas->drawCalls = 0;
    mPaintedPixels = 0;
    for (const PixelRect& box : mPainted) {
        paint(box);
        mPaintedPixels += box.area();
    }
    // The bars follow the frame when a new screen (or most of one) has been painted.
    const std::vector<PixelRect> bars = barsAround(frame);
    // Bars a few pixels thin (a window of nearly the frame's shape) show nothing of a blur: they
    // keep the clear colour, and no frame is read back to make one.
    const bool thin = std::all_of(bars.begin(), bars.end(),
                                  [](const PixelRect& bar) { return std::min(bar.w, bar.h) < THIN_BAR; });
    // all_of also holds for an empty list, so content that fills the canvas comes here and loops
    // over nothing. Thin bars need painting only on a full redraw, as their colour changes only
    // with one.
    if (thin && mFullRedraw) {
        for (const PixelRect& bar : bars) {
            mCanvas->clear(bar, mClearColor);
            mPainted.push_back(bar);
        }
    } else if (!bars.empty() && !thin && (mFullRedraw || !mBackdrop || mPaintedPixels * 2 > frame.area())) {
        // Has to follow the painting above, since it averages the frame just drawn. Short of a
        // full redraw or a missing backdrop, more than half the frame must have been painted, so
        // small changes do not cost a read of the canvas.
        renewBackdrop(frame);
        for (const PixelRect& bar : bars) {
            paintBar(bar);
            mPainted.push_back(bar);
        }
    }
    mCanvas->present(mPainted);
    mDrawCalls = mCanvas->drawCalls;
    // The list just painted becomes the base for the next comparison, and the older one is emptied
    // for reuse.
    mPrevious.swap(mCurrent);
    mCurrent.clear();
    // Cleared only here, so a request made at any point before endFrame still takes effect.
    mFullRedraw = false;
}

bool SdlRenderer::readFrame(std::vector<uint32_t>& rgba) {
    return mCanvas->read(rgba);
}

bool SdlRenderer::saveFrameToPng(const std::string& path) {
    std::vector<uint32_t> pixels;
    // Reads the whole canvas, bars included. A failed read adds no message here, since
    // Canvas::read logs its own.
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
