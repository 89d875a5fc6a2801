#pragma once

#include "Canvas.h"
#include "DesignMapping.h"
#include "DrawList.h"
#include "engine/Renderer.h"

#include <memory>

namespace engine::detail {

// Records a frame's draws in output pixels, then paints only the boxes where they differ from
// the frame before (all of it after a change of size, mapping or clear colour). Under each box
// painting starts at the topmost opaque draw that covers it, so covered draws and the clear cost
// nothing.
class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(std::unique_ptr<Canvas> canvas);
    // A software canvas in memory at the frame size (headless runs and screenshots); nullptr
    // (logged) when it cannot be made.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);
    ~SdlRenderer() override;

    // Design points to output pixels (y measured upwards from the bottom).
    void setMapping(const DesignMapping& mapping);
    // The next frame paints everything.
    void invalidate() { mFullRedraw = true; }
    // Off: every box is painted from the clear up (reference frames for tests).
    void setOcclusion(bool on) { mOcclusion = on; }
    // Where the frame is shown on the canvas. Draws stay inside it; the rest (the bars of a window
    // whose shape differs from the frame's) shows a blurred, darkened copy of the frame, renewed
    // when most of the frame has changed. Empty: the whole canvas is the frame.
    void setContentBox(const PixelRect& box);

    void beginFrame(const Color4B& clearColor) override;
    void drawTexture(Texture2D* texture, const Rect& sourceRect, const Size& localSize,
                     const AffineTransform& transform, const Color3B& tint, uint8_t opacity, bool flipX,
                     bool flipY) override;
    void drawRect(const Size& localSize, const AffineTransform& transform, const Color4B& color) override;
    void setClipRect(const Rect& rect, const AffineTransform& transform) override;
    void clearClipRect() override;
    void endFrame() override;
    bool saveFrameToPng(const std::string& path) override;
    bool readFrame(std::vector<uint32_t>& rgba) override;
    Size getOutputSize() const override;
    Vec2 getPixelScale(const AffineTransform& transform) const override;
    unsigned getDrawCallCount() const override { return mDrawCalls; }
    unsigned getUploadCount() const override { return mCanvas->uploads; }
    // Output pixels painted by the last frame.
    long getPaintedPixels() const { return mPaintedPixels; }
    const std::vector<PixelRect>& getPaintedBoxes() const { return mPainted; }

private:
    void toPixels(const AffineTransform& transform, const Size& size, float xs[4], float ys[4]) const;
    void record(DrawCommand command, bool opaque);
    void paint(const PixelRect& box);
    PixelRect contentBox() const;
    std::vector<PixelRect> barsAround(const PixelRect& content) const;
    bool renewBackdrop(const PixelRect& content);
    void paintBar(const PixelRect& bar);

    std::unique_ptr<Canvas> mCanvas;
    DesignMapping mMapping;
    DrawList mPrevious;
    DrawList mCurrent;
    Color4B mClearColor{0, 0, 0, 255};
    bool mFullRedraw = true;
    bool mOcclusion = true;
    bool mClipping = false;
    PixelRect mClip;
    unsigned mDrawCalls = 0;
    long mPaintedPixels = 0;
    std::vector<PixelRect> mPainted;
    PixelRect mContent;
    RefPtr<Texture2D> mBackdrop;
};

} // namespace engine::detail
