/*
 * Paints frames on the CPU into an SDL surface, a window's own or one in memory, and shows the
 * boxes that changed. Each draw is cut to its region and clip. Upright pictures and opaque upright
 * fills are written straight into the surface, while translucent fills and turned shapes go
 * through a software renderer over the same pixels. Queued renderer work is therefore flushed
 * before a direct write, a present or a read. A picture's pixels are taken over on first use and
 * kept, with a few copies at shown size, in a handle on the texture that may outlive the canvas.
 */
#include "SurfaceCanvas.h"

#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <set>

namespace engine::detail {

namespace {

constexpr Uint32 PICTURE_FORMAT = SDL_PIXELFORMAT_ARGB8888;
// Copies kept for one picture, each for its own crop, size and flip; one more replaces the least
// recently used.
constexpr size_t MAX_VARIANTS = 4;

// Canvases still alive: a picture's upload may outlive the canvas it was made for.
std::set<unsigned>& liveCanvases() {
    static std::set<unsigned> ids;
    return ids;
}
// Counts up from 1, so the default canvasId of 0 in an Upload matches no live canvas.
unsigned gNextCanvasId = 1;

// A picture-format surface whose pixels are left as they are: every caller overwrites them all,
// so SDL's zero-filling (a pass over memory the size of the picture) is skipped. Freed through
// freeSurface.
SDL_Surface* newSurface(int w, int h) {
    auto* pixels = new (std::nothrow) uint32_t[size_t(w) * size_t(h)];
    if (!pixels) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, PICTURE_FORMAT);
    if (!surface) {
        delete[] pixels;
        return nullptr;
    }
    // SDL does not free pixels it was handed, so the pointer travels with the surface for
    // freeSurface to delete.
    surface->userdata = pixels;
    return surface;
}

// A surface of newSurface or one of SDL's own.
void freeSurface(SDL_Surface* surface) {
    if (!surface) {
        return;
    }
    // Surfaces whose pixels SDL allocated itself have a null userdata here, and deleting null does
    // nothing.
    delete[] static_cast<uint32_t*>(surface->userdata);
    SDL_FreeSurface(surface);
}

// Half the size, each pixel the alpha-weighted mean of the four it stands for (an odd last row or
// column is folded into the one before). Shrinking a picture by more than half in one linear pass
// skips source pixels and leaves thin strokes and text edges jagged; halving first keeps them.
SDL_Surface* halved(SDL_Surface* from) {
    const int w = std::max(1, from->w / 2), h = std::max(1, from->h / 2);
    SDL_Surface* to = newSurface(w, h);
    if (!to) {
        return nullptr;
    }
    // The clamp matters when a side is a single pixel: the result is still one pixel wide or high,
    // and the second sample would fall at index 1, outside the picture.
    const auto pixel = [from](int x, int y) {
        x = std::min(x, from->w - 1);
        y = std::min(y, from->h - 1);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) +
                                                 size_t(y) * size_t(from->pitch))[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to->pixels) + size_t(y) * size_t(to->pitch));
        for (int x = 0; x < w; ++x) {
            // The sums fit easily: four opaque white pixels give 4 * 255 * 255 = 260100 for a
            // colour.
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const uint32_t p = pixel(2 * x + dx, 2 * y + dy); // ARGB8888
                    const uint32_t pa = p >> 24;
                    a += pa;
                    r += ((p >> 16) & 0xff) * pa;
                    g += ((p >> 8) & 0xff) * pa;
                    b += (p & 0xff) * pa;
                }
            }
            // Colours are divided by the summed alpha, so transparent neighbours do not darken an
            // edge: one opaque red pixel beside three clear ones gives a = 255, alpha 63 and red
            // still 255. With no alpha at all the pixel is zero, which also avoids dividing by
            // zero.
            row[x] = a == 0 ? 0u : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
    return to;
}

// The source part of a picture shrunk by halving until one linear pass is left to do.
SDL_Surface* reducedFor(SDL_Surface* original, SDL_Rect& source, int width, int height) {
    if (source.w < 2 * width && source.h < 2 * height) {
        return nullptr;
    }
    SDL_Surface* part = newSurface(source.w, source.h);
    if (!part) {
        return nullptr;
    }
    // The new part holds uninitialised memory, so it has to be overwritten; blending would mix
    // that memory in.
    SDL_SetSurfaceBlendMode(original, SDL_BLENDMODE_NONE);
    SDL_Rect from = source;
    SDL_BlitSurface(original, &from, part, nullptr);
    // Both sides must still be at least twice the target, so no halving goes below it. For
    // 1000x800 shown at 200x150 the part becomes 500x400, then 250x200, and stops because 250 is
    // less than 400. A part too narrow on one side stays unhalved.
    while (part->w >= 2 * width && part->h >= 2 * height) {
        SDL_Surface* smaller = halved(part);
        // Without memory for the next step the last good size is still usable, so it is returned
        // rather than dropped.
        if (!smaller) {
            break;
        }
        freeSurface(part);
        part = smaller;
    }
    source = SDL_Rect{0, 0, part->w, part->h};
    return part;
}

SDL_Rect toSdl(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// Works in place on four-byte pixels. Rows are reached through the pitch, since a surface's rows
// may be longer than its width.
void mirror(SDL_Surface* surface, bool flipX, bool flipY) {
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int w = surface->w, h = surface->h, pitch = surface->pitch;
    if (flipX) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(pitch));
            std::reverse(row, row + w);
        }
    }
    if (flipY) {
        std::vector<uint8_t> swap(size_t(w) * 4);
        // Rows trade places from the outside inwards; with an odd height the middle row stays
        // where it is.
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* top = pixels + size_t(y) * size_t(pitch);
            uint8_t* bottom = pixels + size_t(h - 1 - y) * size_t(pitch);
            std::memcpy(swap.data(), top, swap.size());
            std::memcpy(top, bottom, swap.size());
            std::memcpy(bottom, swap.data(), swap.size());
        }
    }
}

// R,G,B,A bytes into the canvas's own order, in place: on a little-endian machine ARGB8888 is
// B,G,R,A, so red and blue trade places, a few instructions a pixel where SDL's general conversion
// takes many.
void toPictureFormat(std::vector<uint32_t>& pixels, int w, int h) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || PICTURE_FORMAT != SDL_PIXELFORMAT_ARGB8888) {
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4, PICTURE_FORMAT, pixels.data(),
                          w * 4);
        return;
    }
    for (uint32_t& p : pixels) {
        // Green and alpha keep their places. The bytes 11 22 33 44 (hex) are read as 0x44332211
        // and become 0x44112233, which is alpha, red, green, blue from the top byte down.
        p = (p & 0xff00ff00u) | (p & 0x000000ffu) << 16 | (p & 0x00ff0000u) >> 16;
    }
}

} // namespace

// What one canvas keeps for one picture. It owns the pixels, the surface over them and the scaled
// copies; the vector must not be resized while original points into it.
struct SurfaceCanvas::Upload {
    struct Variant {
        SDL_Rect source;
        int width;
        int height;
        bool flipX;
        bool flipY;
        SDL_Surface* surface;
        // The canvas's mFrame at the last use; the smallest value is replaced first.
        unsigned long used;
    };
    unsigned canvasId = 0;
    std::vector<uint32_t> pixels;    // the original's, in the canvas's order
    SDL_Surface* original = nullptr; // over pixels
    SDL_Texture* texture = nullptr;  // for turned pictures, owned by the canvas's renderer
    std::vector<Variant> variants;

    // Called through the texture's backend handle, possibly after the canvas is gone. Destroying
    // the renderer already freed its textures, so the SDL texture is touched only while the canvas
    // id is live. The surfaces do not depend on the renderer and are freed in either case.
    static void destroy(void* handle) {
        auto* upload = static_cast<Upload*>(handle);
        if (upload->texture && liveCanvases().count(upload->canvasId)) {
            SDL_DestroyTexture(upload->texture);
        }
        for (const Variant& variant : upload->variants) {
            freeSurface(variant.surface);
        }
        SDL_FreeSurface(upload->original);
        delete upload;
    }
};

// Rounds the edges, not the size, so shapes sharing an edge meet without gap or overlap. Edges at
// 10.4 and 20.6 become 10 and 21, a width of 11, and a neighbour starting at 20.6 starts at 21. A
// sliver from 10.1 to 10.4 gets width 0 and counts as empty.
PixelRect Canvas::snapped(const float xs[4], const float ys[4]) {
    const float left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const float top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    const int x0 = int(std::lround(left)), x1 = int(std::lround(right));
    const int y0 = int(std::lround(top)), y1 = int(std::lround(bottom));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Takes over an owned surface even on failure, when it is freed here, so callers have nothing to
// clean up. A window's surface belongs to SDL and is left alone.
SurfaceCanvas* SurfaceCanvas::wrap(SDL_Surface* surface, bool owned, SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("Renderer: cannot draw into the frame: %s", SDL_GetError());
        if (owned) {
            SDL_FreeSurface(surface);
        }
        return nullptr;
    }
    auto* canvas = new SurfaceCanvas();
    canvas->mSurface = surface;
    canvas->mOwnsSurface = owned;
    canvas->mWindow = window;
    canvas->mRenderer = renderer;
    canvas->mId = gNextCanvasId++;
    liveCanvases().insert(canvas->mId);
    return canvas;
}

SurfaceCanvas* SurfaceCanvas::createForWindow(SDL_Window* window) {
    // The window's own pixels: SDL would otherwise show them through a GL texture, redrawn whole.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL consults the hint when it builds the window surface, so it has to be set before this
    // call. The surface becomes invalid when the window is resized, and this canvas keeps the
    // pointer it got here.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        log("Renderer: the window has no surface: %s", SDL_GetError());
        return nullptr;
    }
    return wrap(surface, false, window);
}

SurfaceCanvas* SurfaceCanvas::createInMemory(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, PICTURE_FORMAT);
    if (!surface) {
        log("Renderer: cannot create a %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return wrap(surface, true, nullptr);
}

// The id goes first, so uploads destroyed later leave their textures alone. The renderer draws
// into the surface and has to go before the surface does.
SurfaceCanvas::~SurfaceCanvas() {
    liveCanvases().erase(mId);
    SDL_DestroyRenderer(mRenderer);
    if (mOwnsSurface) {
        SDL_FreeSurface(mSurface);
    }
}

int SurfaceCanvas::width() const {
    return mSurface->w;
}

int SurfaceCanvas::height() const {
    return mSurface->h;
}

// Finishes draws SDL may still hold in its queue. Without this, a direct write could land before
// an older renderer draw and end up underneath it.
void SurfaceCanvas::flushRenderer() {
    if (mRendererPending) {
        SDL_RenderFlush(mRenderer);
        mRendererPending = false;
    }
}

void SurfaceCanvas::clear(const PixelRect& box, const Color4B& color) {
    flushRenderer();
    const SDL_Rect rect = toSdl(box);
    // SDL_FillRect obeys the surface's clip, so a leftover one would cut the box. The fill
    // replaces the pixels, alpha included, without blending.
    SDL_SetClipRect(mSurface, nullptr);
    SDL_FillRect(mSurface, &rect, SDL_MapRGBA(mSurface->format, color.r, color.g, color.b, color.a));
}

// Gives this canvas's stored handle, or makes it on the first draw. Returns nullptr when the pixel
// count does not match the size or SDL cannot make the surface; the draw is then skipped.
SurfaceCanvas::Upload* SurfaceCanvas::upload(Texture2D* texture) {
    if (auto* existing = static_cast<Upload*>(texture->getBackendHandle(mId))) {
        return existing;
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0 || texture->getPixels().size() != size_t(w) * size_t(h)) {
        return nullptr;
    }
    // The decoded pixels themselves become the surface's: no second picture-sized buffer.
    auto* upload = new Upload();
    upload->pixels = texture->takePixelsForUpload();
    toPictureFormat(upload->pixels, w, h);
    upload->original =
        SDL_CreateRGBSurfaceWithFormatFrom(upload->pixels.data(), w, h, 32, w * 4, PICTURE_FORMAT);
    if (!upload->original) {
        log("Renderer: cannot upload '%s': %s", texture->getKey().c_str(), SDL_GetError());
        delete upload;
        return nullptr;
    }
    upload->canvasId = mId;
    // From here the texture's handle owns the upload and destroy is its way out.
    texture->setBackendHandle(mId, upload, &Upload::destroy);
    ++uploads;
    return upload;
}

// Finds or makes a surface exactly as large as the box, already cropped, scaled and flipped, so
// drawing it is a plain blit. The size is that of the uncut box: clipping happens at the blit, and
// a partial repaint uses the same pixels as a full one. The result stays owned by the upload and
// may be freed by a later call for the same picture.
SDL_Surface* SurfaceCanvas::shownAt(Upload& upload, const DrawCommand& command, const PixelRect& box) {
    SDL_Surface* original = upload.original;
    const SDL_Rect source{int(command.source.getMinX()), int(command.source.getMinY()),
                          int(command.source.size.width), int(command.source.size.height)};
    const bool whole = source.x == 0 && source.y == 0 && source.w == original->w && source.h == original->h;
    // Shown whole at its own size and unflipped, the picture needs no copy.
    if (whole && box.w == original->w && box.h == original->h && !command.flipX && !command.flipY) {
        return original;
    }
    for (auto& variant : upload.variants) {
        if (SDL_RectEquals(&variant.source, &source) && variant.width == box.w && variant.height == box.h &&
            variant.flipX == command.flipX && variant.flipY == command.flipY) {
            variant.used = mFrame;
            return variant.surface;
        }
    }
    SDL_Surface* made = newSurface(box.w, box.h);
    if (!made) {
        return nullptr;
    }
    // A crop at its own size is copied without resampling.
    if (source.w == box.w && source.h == box.h) {
        SDL_SetSurfaceBlendMode(original, SDL_BLENDMODE_NONE);
        SDL_Rect from = source;
        SDL_BlitSurface(original, &from, made, nullptr);
    } else {
        SDL_Rect from = source;
        SDL_Surface* reduced = reducedFor(original, from, box.w, box.h);
        // When a reduced part exists, from has been rewritten to span it, so the rectangle and the
        // surface passed here belong together.
        SDL_SoftStretchLinear(reduced ? reduced : original, &from, made, nullptr);
        freeSurface(reduced);
    }
    mirror(made, command.flipX, command.flipY);
    // The oldest copy makes room before the new one is added, so the list stays at four or fewer.
    if (upload.variants.size() >= MAX_VARIANTS) {
        auto oldest = std::min_element(upload.variants.begin(), upload.variants.end(),
                                       [](const auto& l, const auto& r) { return l.used < r.used; });
        freeSurface(oldest->surface);
        upload.variants.erase(oldest);
    }
    upload.variants.push_back({source, box.w, box.h, command.flipX, command.flipY, made, mFrame});
    return made;
}

// A region outside the command's clip ends here, before any upload is made.
void SurfaceCanvas::draw(const DrawCommand& command, const PixelRect& region) {
    const PixelRect clip = command.clipped ? region.intersection(command.clip) : region;
    if (clip.isEmpty()) {
        return;
    }
    if (!command.texture) {
        drawFill(command, clip);
    } else if (command.axisAligned) {
        drawPicture(command, clip);
    } else {
        drawTurned(command, clip);
    }
}

void SurfaceCanvas::drawPicture(const DrawCommand& command, const PixelRect& clip) {
    const PixelRect box = snapped(command.xs, command.ys);
    // An empty box is ruled out first, so a picture that rounds to nothing is neither uploaded nor
    // scaled.
    Upload* picture = box.isEmpty() ? nullptr : upload(command.texture.get());
    SDL_Surface* shown = picture ? shownAt(*picture, command, box) : nullptr;
    if (!shown) {
        return;
    }
    flushRenderer();
    // An opaque picture drawn untinted covers what is under it: copied, not blended.
    const Color4B& c = command.color;
    const bool copy = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && command.texture->isOpaque();
    // The surface is cached and keeps the modes of its last draw, so blend, tint and alpha are set
    // again each time.
    SDL_SetSurfaceBlendMode(shown, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(shown, command.color.r, command.color.g, command.color.b);
    SDL_SetSurfaceAlphaMod(shown, command.color.a);
    const SDL_Rect clipRect = toSdl(clip);
    SDL_SetClipRect(mSurface, &clipRect);
    SDL_Rect destination = toSdl(box);
    SDL_BlitSurface(shown, nullptr, mSurface, &destination);
    SDL_SetClipRect(mSurface, nullptr);
    ++drawCalls;
}

void SurfaceCanvas::drawFill(const DrawCommand& command, const PixelRect& clip) {
    const Color4B& c = command.color;
    if (command.axisAligned) {
        const PixelRect box = snapped(command.xs, command.ys).intersection(clip);
        if (box.isEmpty()) {
            return;
        }
        if (c.a == 255) {
            // An opaque fill needs no blending; clear also flushes the renderer, which keeps the
            // draw order.
            clear(box, c);
        } else {
            const SDL_Rect rect = toSdl(box);
            // The box is already cut to the clip, so a clip left on the renderer by a turned draw
            // is lifted.
            SDL_RenderSetClipRect(mRenderer, nullptr);
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(mRenderer, &rect);
            // Left in the queue, so a run of renderer draws shares one flush.
            mRendererPending = true;
        }
        ++drawCalls;
        return;
    }
    const SDL_Rect clipRect = toSdl(clip);
    SDL_RenderSetClipRect(mRenderer, &clipRect);
    const SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{command.xs[i], command.ys[i]}, color, SDL_FPoint{0, 0}};
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, nullptr, vertices, 4, indices, 6);
    mRendererPending = true;
    ++drawCalls;
}

void SurfaceCanvas::drawTurned(const DrawCommand& command, const PixelRect& clip) {
    Upload* picture = upload(command.texture.get());
    if (!picture) {
        return;
    }
    // Made from the original on the first turned draw, as upright draws need no SDL texture. A
    // failure leaves it null and the next draw tries again.
    if (!picture->texture) {
        picture->texture = SDL_CreateTextureFromSurface(mRenderer, picture->original);
        if (!picture->texture) {
            return;
        }
        SDL_SetTextureBlendMode(picture->texture, SDL_BLENDMODE_BLEND);
    }
    const float w = float(picture->original->w), h = float(picture->original->h);
    // Texture coordinates run from 0 to 1: a source from 32 to 96 in a picture 128 wide gives 0.25
    // and 0.75. Swapping the ends mirrors the picture without touching its pixels.
    float u0 = command.source.getMinX() / w, u1 = command.source.getMaxX() / w;
    float vTop = command.source.getMinY() / h, vBottom = command.source.getMaxY() / h;
    if (command.flipX) {
        std::swap(u0, u1);
    }
    if (command.flipY) {
        std::swap(vTop, vBottom);
    }
    const float us[4] = {u0, u1, u1, u0};
    // Corners 0 and 1 are the picture's bottom edge, 2 and 3 its top, with v growing downwards.
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    const SDL_Color color{command.color.r, command.color.g, command.color.b, command.color.a};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SDL_Vertex{SDL_FPoint{command.xs[i], command.ys[i]}, color, SDL_FPoint{us[i], vs[i]}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_Rect clipRect = toSdl(clip);
    SDL_RenderSetClipRect(mRenderer, &clipRect);
    SDL_RenderGeometry(mRenderer, picture->texture, vertices, 4, indices, 6);
    mRendererPending = true;
    ++drawCalls;
}

void SurfaceCanvas::present(const std::vector<PixelRect>& boxes) {
    flushRenderer();
    // Counts even when nothing was painted; shownAt uses it to age the scaled copies.
    ++mFrame;
    if (mBoxPresenter && !boxes.empty()) {
        mBoxPresenter(*mSurface, boxes);
    }
    if (!mWindow || boxes.empty()) {
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(boxes.size());
    for (const PixelRect& box : boxes) {
        rects.push_back(toSdl(box));
    }
    SDL_UpdateWindowSurfaceRects(mWindow, rects.data(), int(rects.size()));
}

bool SurfaceCanvas::read(std::vector<uint32_t>& rgba) {
    flushRenderer();
    // Sized before the conversion, so after a failure rgba still has the frame's size but no
    // usable picture.
    rgba.assign(size_t(mSurface->w) * size_t(mSurface->h), 0);
    if (SDL_ConvertPixels(mSurface->w, mSurface->h, mSurface->format->format, mSurface->pixels,
                          mSurface->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), mSurface->w * 4) != 0) {
        log("Renderer: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine::detail
