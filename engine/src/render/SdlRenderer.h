#pragma once

#include "DesignMapping.h"
#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::detail {

// Draws with an SDL renderer into a frame-sized canvas: a target texture shown in the window, or
// a memory surface (headless). Pictures are uploaded on first use and kept on the texture.
class SdlRenderer final : public Renderer {
public:
    // Window form: draws into a target texture, then shows it scaled into the window.
    static SdlRenderer* createForWindow(SDL_Renderer* renderer, int frameWidth, int frameHeight);
    // Headless form: a software renderer over a memory surface.
    static SdlRenderer* createHeadless(int frameWidth, int frameHeight);
    ~SdlRenderer() override;

    void setMapping(const DesignMapping& mapping) { mMapping = mapping; }

    void beginFrame(const Color4B& clearColor) override;
    void drawTexture(Texture2D* texture, const Rect& sourceRect, const Size& localSize,
                     const AffineTransform& transform, const Color3B& tint, uint8_t opacity, bool flipX,
                     bool flipY) override;
    void drawRect(const Size& localSize, const AffineTransform& transform, const Color4B& color) override;
    void setClipRect(const Rect& rect, const AffineTransform& transform) override;
    void clearClipRect() override;
    void endFrame() override;
    bool saveFrameToPng(const std::string& path) override;
    Size getOutputSize() const override { return Size(float(mWidth), float(mHeight)); }
    unsigned getDrawCallCount() const override { return mDrawCalls; }
    unsigned getUploadCount() const override { return mUploads; }

private:
    SdlRenderer() = default;
    SDL_Texture* upload(Texture2D* texture);
    void toPixels(const AffineTransform& transform, const Size& size, float xs[4], float ys[4]) const;

    SDL_Renderer* mRenderer = nullptr;
    bool mOwnsRenderer = false;
    SDL_Texture* mTarget = nullptr;  // window form only
    SDL_Surface* mSurface = nullptr; // headless form only
    int mWidth = 0;
    int mHeight = 0;
    unsigned mId = 0;
    DesignMapping mMapping;
    unsigned mDrawCalls = 0;
    unsigned mUploads = 0;
};

} // namespace engine::detail
