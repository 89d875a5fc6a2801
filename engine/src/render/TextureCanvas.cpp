/*
 * Draws through an SDL renderer into a target texture that keeps the frame from one present to the
 * next, then copies it to the window. Clear and draw bind that texture when needed; present and
 * read switch back to the window and reset the flag, so the next draw binds it again. Pictures are
 * uploaded on first use and remembered on the texture under this canvas's id. A set of live ids
 * tells handles that outlast the canvas not to touch its textures.
 */
#include "TextureCanvas.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace engine::detail {

namespace {

// Ids of canvases whose renderer still lives: an upload is destroyed only while it does.
std::set<unsigned>& liveCanvases() {
    static std::set<unsigned> ids;
    return ids;
}
// Apart from the surface canvases' ids.
unsigned gNextCanvasId = 1u << 20;

// The handle stored on a picture's Texture2D; the id is kept beside the texture because the canvas
// may be gone when destroy runs.
struct Upload {
    SDL_Texture* texture;
    unsigned canvasId;
    static void destroy(void* handle) {
        auto* upload = static_cast<Upload*>(handle);
        if (liveCanvases().count(upload->canvasId)) {
            SDL_DestroyTexture(upload->texture);
        }
        delete upload;
    }
};

SDL_Rect toSdl(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

} // namespace

// The renderer is borrowed and not destroyed here. It must outlive the canvas, since destroying it
// would free the frame texture before the destructor does.
TextureCanvas* TextureCanvas::create(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* canvas =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!canvas) {
        log("Renderer: cannot create the frame canvas: %s", SDL_GetError());
        return nullptr;
    }
    auto* result = new TextureCanvas();
    result->mRenderer = renderer;
    result->mCanvas = canvas;
    result->mWidth = width;
    result->mHeight = height;
    result->mId = gNextCanvasId++;
    liveCanvases().insert(result->mId);
    return result;
}

TextureCanvas::~TextureCanvas() {
    // Uploads left behind go with the SDL renderer, which frees every texture it made.
    liveCanvases().erase(mId);
    SDL_DestroyTexture(mCanvas);
}

// Binds the frame texture only if it is not bound already. Callers do this before setting a clip,
// because SDL ties the clip to the current target.
void TextureCanvas::target() {
    if (!mTargeted) {
        SDL_SetRenderTarget(mRenderer, mCanvas);
        mTargeted = true;
    }
}

// Returns the stored texture or uploads one; nullptr when the pixel count does not match the size
// or SDL cannot create it. The pixels go up as RGBA bytes, with no conversion here.
SDL_Texture* TextureCanvas::upload(Texture2D* texture) {
    if (auto* existing = static_cast<Upload*>(texture->getBackendHandle(mId))) {
        return existing->texture;
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const std::vector<uint32_t>& pixels = texture->getPixels();
    if (w <= 0 || h <= 0 || pixels.size() != size_t(w) * size_t(h)) {
        return nullptr;
    }
    SDL_Texture* uploaded =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!uploaded) {
        log("Renderer: cannot upload '%s': %s", texture->getKey().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(uploaded, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    texture->setBackendHandle(mId, new Upload{uploaded, mId}, &Upload::destroy);
    // Only after SDL_UpdateTexture has copied the pixels: the reference above still points into
    // the texture's own buffer.
    texture->releasePixelsIfReloadable();
    ++uploads;
    return uploaded;
}

void TextureCanvas::clear(const PixelRect& box, const Color4B& color) {
    target();
    const SDL_Rect rect = toSdl(box);
    SDL_RenderSetClipRect(mRenderer, &rect);
    // Replaces what is in the box, alpha included, rather than blending over the old frame.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(mRenderer, &rect);
}

void TextureCanvas::draw(const DrawCommand& command, const PixelRect& region) {
    const PixelRect clip = command.clipped ? region.intersection(command.clip) : region;
    if (clip.isEmpty()) {
        return;
    }
    target();
    const SDL_Rect clipRect = toSdl(clip);
    SDL_RenderSetClipRect(mRenderer, &clipRect);
    const Color4B& c = command.color;
    SDL_Texture* texture = command.texture ? upload(command.texture.get()) : nullptr;
    // Without this return a picture that failed to upload would go on as a plain fill and paint a
    // solid shape in its tint.
    if (command.texture && !texture) {
        return;
    }
    if (command.axisAligned) {
        // The box is not cut to the clip, so the scale from source to box stays the same whichever
        // part is repainted; the renderer's clip does the cutting.
        const SDL_Rect box = toSdl(snapped(command.xs, command.ys));
        if (!texture) {
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(mRenderer, &box);
        } else {
            // The modulation stays on the texture between draws, so it is set each time.
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            const SDL_Rect source{int(command.source.getMinX()), int(command.source.getMinY()),
                                  int(command.source.size.width), int(command.source.size.height)};
            const int flip =
                (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(mRenderer, texture, &source, &box, 0.0, nullptr, SDL_RendererFlip(flip));
        }
        ++drawCalls;
        return;
    }
    // Stay zero for a plain fill, which has no texture to look up.
    float us[4] = {0, 0, 0, 0}, vs[4] = {0, 0, 0, 0};
    if (texture) {
        const float w = float(command.texture->getPixelsWide()), h = float(command.texture->getPixelsHigh());
        // Here the source is given as fractions of the picture, where the upright copy takes whole
        // pixels: 16 to 48 in a width of 64 becomes 0.25 to 0.75.
        float u0 = command.source.getMinX() / w, u1 = command.source.getMaxX() / w;
        float vTop = command.source.getMinY() / h, vBottom = command.source.getMaxY() / h;
        if (command.flipX) {
            std::swap(u0, u1);
        }
        if (command.flipY) {
            std::swap(vTop, vBottom);
        }
        const float u[4] = {u0, u1, u1, u0}, v[4] = {vBottom, vBottom, vTop, vTop};
        std::copy(u, u + 4, us);
        std::copy(v, v + 4, vs);
        // The tint travels in the vertex colours here, so what an upright draw left on the texture
        // is set back to neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    const SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{command.xs[i], command.ys[i]}, color, SDL_FPoint{us[i], vs[i]}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, texture, vertices, 4, indices, 6);
    ++drawCalls;
}

// With no boxes the window keeps what it shows. Otherwise the boxes go to the box presenter if
// there is one; when it reports failure it is dropped for good and this frame, like later ones, is
// shown whole.
void TextureCanvas::present(const std::vector<PixelRect>& boxes) {
    if (boxes.empty()) {
        return;
    }
    SDL_SetRenderTarget(mRenderer, nullptr);
    mTargeted = false;
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (mBoxPresenter) {
        // Only the painted boxes reach the back buffer and leave it; what the window shows
        // elsewhere is already the canvas.
        for (const PixelRect& box : boxes) {
            const SDL_Rect rect = toSdl(box);
            SDL_RenderCopy(mRenderer, mCanvas, &rect, &rect);
        }
        // The queued copies have to reach the back buffer before the presenter takes the boxes
        // from it.
        SDL_RenderFlush(mRenderer);
        if (mBoxPresenter(boxes)) {
            return;
        }
        mBoxPresenter = nullptr;
        log("Renderer: the window cannot show part of a frame; presenting whole frames");
    }
    // Covers the whole window, so it also replaces anything the box copies drew there before a
    // failed attempt.
    SDL_RenderCopy(mRenderer, mCanvas, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
}

bool TextureCanvas::read(std::vector<uint32_t>& rgba) {
    rgba.assign(size_t(mWidth) * size_t(mHeight), 0);
    // Binds the frame whatever the flag says, so the pixels come from the canvas and not from the
    // window. The target is put back even when reading fails.
    SDL_SetRenderTarget(mRenderer, mCanvas);
    const int result =
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), mWidth * 4);
    SDL_SetRenderTarget(mRenderer, nullptr);
    mTargeted = false;
    if (result != 0) {
        log("Renderer: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine::detail
