#pragma once

#include "Canvas.h"

#include <functional>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace engine::detail {

// Draws on the CPU into a surface that keeps its pixels: a window's own surface (shown by
// updating only the painted boxes) or one in memory. Pictures are blitted one to one from copies
// made at the size they are shown, so a box painted alone gives exactly the pixels of a full frame.
class SurfaceCanvas final : public Canvas {
public:
    // nullptr (logged) when the window has no surface.
    static SurfaceCanvas* createForWindow(SDL_Window* window);
    // nullptr (logged) when the surface cannot be made.
    static SurfaceCanvas* createInMemory(int width, int height);
    ~SurfaceCanvas() override;

    int width() const override;
    int height() const override;
    void clear(const PixelRect& box, const Color4B& color) override;
    void draw(const DrawCommand& command, const PixelRect& region) override;
    void present(const std::vector<PixelRect>& boxes) override;
    // Shows the painted boxes of a canvas in memory elsewhere (a page's 2D canvas).
    using BoxPresenter = std::function<void(const SDL_Surface& frame, const std::vector<PixelRect>& boxes)>;
    void setBoxPresenter(BoxPresenter presenter) { mBoxPresenter = std::move(presenter); }
    bool read(std::vector<uint32_t>& rgba) override;

private:
    SurfaceCanvas() = default;
    static SurfaceCanvas* wrap(SDL_Surface* surface, bool owned, SDL_Window* window);
    struct Upload;
    Upload* upload(Texture2D* texture);
    SDL_Surface* shownAt(Upload& upload, const DrawCommand& command, const PixelRect& box);
    void drawPicture(const DrawCommand& command, const PixelRect& clip);
    void drawFill(const DrawCommand& command, const PixelRect& clip);
    void drawTurned(const DrawCommand& command, const PixelRect& clip);
    void flushRenderer();

    SDL_Window* mWindow = nullptr;
    BoxPresenter mBoxPresenter;
    SDL_Surface* mSurface = nullptr;
    bool mOwnsSurface = false;
    SDL_Renderer* mRenderer = nullptr; // blended fills and turned pictures
    bool mRendererPending = false;
    unsigned mId = 0;
    unsigned long mFrame = 0;
};

} // namespace engine::detail
