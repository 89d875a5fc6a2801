#include "SdlRenderer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine::detail {

namespace {

// Uploaded pictures outlive renderers at exit; a texture is only destroyed while its renderer lives.
std::set<unsigned>& liveRenderers() {
    static std::set<unsigned> ids;
    return ids;
}
unsigned gNextRendererId = 1;

struct Upload {
    SDL_Texture* texture;
    unsigned rendererId;
};

bool isAxisAligned(const AffineTransform& t) {
    return std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f;
}

SDL_FRect boundsOf(const float xs[4], const float ys[4]) {
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    return SDL_FRect{left, top, right - left, bottom - top};
}

void destroyUpload(void* handle) {
    auto* upload = static_cast<Upload*>(handle);
    if (liveRenderers().count(upload->rendererId)) {
        SDL_DestroyTexture(upload->texture);
    }
    delete upload;
}

} // namespace

SdlRenderer* SdlRenderer::createForWindow(SDL_Renderer* renderer, int frameWidth, int frameHeight) {
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            frameWidth, frameHeight);
    if (!target) {
        log("Renderer: cannot create the frame canvas: %s", SDL_GetError());
        return nullptr;
    }
    auto* result = new SdlRenderer();
    result->mRenderer = renderer;
    result->mTarget = target;
    result->mWidth = frameWidth;
    result->mHeight = frameHeight;
    result->mId = gNextRendererId++;
    liveRenderers().insert(result->mId);
    return result;
}

SdlRenderer* SdlRenderer::createHeadless(int frameWidth, int frameHeight) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("Renderer: cannot create a %dx%d frame: %s", frameWidth, frameHeight, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Renderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* result = new SdlRenderer();
    result->mRenderer = renderer;
    result->mOwnsRenderer = true;
    result->mSurface = surface;
    result->mWidth = frameWidth;
    result->mHeight = frameHeight;
    result->mId = gNextRendererId++;
    liveRenderers().insert(result->mId);
    return result;
}

SdlRenderer::~SdlRenderer() {
    liveRenderers().erase(mId);
    if (mTarget) {
        SDL_DestroyTexture(mTarget);
    }
    if (mOwnsRenderer) {
        SDL_DestroyRenderer(mRenderer);
    }
    if (mSurface) {
        SDL_FreeSurface(mSurface);
    }
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    mDrawCalls = 0;
    if (mTarget) {
        SDL_SetRenderTarget(mRenderer, mTarget);
    }
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(mRenderer);
}

SDL_Texture* SdlRenderer::upload(Texture2D* texture) {
    if (auto* existing = static_cast<Upload*>(texture->getBackendHandle());
        existing && existing->rendererId == mId) {
        return existing->texture;
    }
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        return nullptr;
    }
    SDL_Texture* uploaded = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              texture->getPixelsWide(), texture->getPixelsHigh());
    if (!uploaded) {
        log("Renderer: cannot upload '%s': %s", texture->getKey().c_str(), SDL_GetError());
        texture->setBackendHandle(nullptr, nullptr);
        return nullptr;
    }
    SDL_UpdateTexture(uploaded, nullptr, texture->getPixels().data(), texture->getPixelsWide() * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    texture->setBackendHandle(new Upload{uploaded, mId}, &destroyUpload);
    ++mUploads;
    return uploaded;
}

void SdlRenderer::toPixels(const AffineTransform& transform, const Size& size, float xs[4],
                           float ys[4]) const {
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 world = transform.apply(corners[i]);
        xs[i] = mMapping.offsetX + world.x * mMapping.scaleX;
        ys[i] = float(mHeight) - (mMapping.offsetY + world.y * mMapping.scaleY);
    }
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& sourceRect, const Size& localSize,
                              const AffineTransform& transform, const Color3B& tint, uint8_t opacity,
                              bool flipX, bool flipY) {
    if (!texture || opacity == 0 || localSize.width <= 0 || localSize.height <= 0) {
        return;
    }
    SDL_Texture* uploaded = upload(texture);
    if (!uploaded) {
        return;
    }
    const float w = float(texture->getPixelsWide());
    const float h = float(texture->getPixelsHigh());
    float u0 = sourceRect.getMinX() / w, u1 = sourceRect.getMaxX() / w;
    float vTop = sourceRect.getMinY() / h, vBottom = sourceRect.getMaxY() / h;
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(vTop, vBottom);
    }
    float xs[4], ys[4];
    toPixels(transform, localSize, xs, ys);
    if (isAxisAligned(transform)) {
        // Plain blits are far cheaper than triangles in the software renderer.
        SDL_SetTextureColorMod(uploaded, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(uploaded, opacity);
        const SDL_Rect source{int(sourceRect.getMinX()), int(sourceRect.getMinY()),
                              int(sourceRect.size.width), int(sourceRect.size.height)};
        const bool mirrorX = flipX != (transform.a < 0);
        const bool mirrorY = flipY != (transform.d < 0);
        const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
        const SDL_FRect box = boundsOf(xs, ys);
        SDL_RenderCopyExF(mRenderer, uploaded, &source, &box, 0.0, nullptr, SDL_RendererFlip(flip));
        ++mDrawCalls;
        return;
    }
    SDL_SetTextureColorMod(uploaded, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded, 255);
    const SDL_Color color{tint.r, tint.g, tint.b, opacity};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{xs[i], ys[i]}, color, SDL_FPoint{us[i], vs[i]}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, uploaded, vertices, 4, indices, 6);
    ++mDrawCalls;
}

void SdlRenderer::drawRect(const Size& localSize, const AffineTransform& transform, const Color4B& color) {
    if (color.a == 0 || localSize.width <= 0 || localSize.height <= 0) {
        return;
    }
    float xs[4], ys[4];
    toPixels(transform, localSize, xs, ys);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    if (isAxisAligned(transform)) {
        const SDL_FRect box = boundsOf(xs, ys);
        SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(mRenderer, &box);
        ++mDrawCalls;
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{xs[i], ys[i]}, c, SDL_FPoint{0, 0}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, nullptr, vertices, 4, indices, 6);
    ++mDrawCalls;
}

void SdlRenderer::setClipRect(const Rect& rect, const AffineTransform& transform) {
    AffineTransform local = transform;
    local.tx += transform.a * rect.origin.x + transform.c * rect.origin.y;
    local.ty += transform.b * rect.origin.x + transform.d * rect.origin.y;
    float xs[4], ys[4];
    toPixels(local, rect.size, xs, ys);
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    const SDL_Rect clip{int(left), int(top), std::max(0, int(right - left + 0.5f)),
                        std::max(0, int(bottom - top + 0.5f))};
    SDL_RenderSetClipRect(mRenderer, &clip);
}

void SdlRenderer::clearClipRect() {
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

void SdlRenderer::endFrame() {
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (mTarget) {
        SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        SDL_RenderCopy(mRenderer, mTarget, nullptr, nullptr);
        SDL_RenderPresent(mRenderer);
    } else {
        SDL_RenderFlush(mRenderer);
    }
}

namespace {

// The file is closed here so that a write that fails only when its buffer is flushed (a full
// disk) is reported too.
bool writePng(SDL_Surface* surface, const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool encoded = IMG_SavePNG_RW(surface, file, 0) == 0;
    const bool closed = SDL_RWclose(file) == 0;
    return encoded && closed;
}

} // namespace

bool SdlRenderer::saveFrameToPng(const std::string& path) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, mWidth, mHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        log("Renderer: cannot capture the frame: %s", SDL_GetError());
        return false;
    }
    if (mTarget) {
        SDL_SetRenderTarget(mRenderer, mTarget);
    }
    const int read =
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    if (mTarget) {
        SDL_SetRenderTarget(mRenderer, nullptr);
    }
    bool ok = read == 0;
    if (!ok) {
        log("Renderer: cannot read the frame: %s", SDL_GetError());
    } else if (!writePng(shot, path)) {
        log("Renderer: cannot write '%s': %s", path.c_str(), SDL_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine::detail
