#pragma once

#include "Canvas.h"

#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::detail {

// Draws with an accelerated SDL renderer into a kept canvas texture of the window's pixel size.
// A present copies the canvas into the window whole, or, given a way to show part of the back
// buffer (setBoxPresenter), only the painted boxes: the window keeps the rest of its pixels.
class TextureCanvas final : public Canvas {
public:
    // nullptr (logged) when the renderer cannot make the canvas.
    static TextureCanvas* create(SDL_Renderer* renderer, int width, int height);
    ~TextureCanvas() override;

    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    void clear(const PixelRect& box, const Color4B& color) override;
    void draw(const DrawCommand& command, const PixelRect& region) override;
    void present(const std::vector<PixelRect>& boxes) override;
    bool read(std::vector<uint32_t>& rgba) override;
    // Shows boxes of the back buffer in the window (false when it could not); unset, every
    // present swaps the whole window.
    using BoxPresenter = std::function<bool(const std::vector<PixelRect>& boxes)>;
    void setBoxPresenter(BoxPresenter presenter) { mBoxPresenter = std::move(presenter); }

private:
    TextureCanvas() = default;
    SDL_Texture* upload(Texture2D* texture);
    void target();

    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mCanvas = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    unsigned mId = 0;
    bool mTargeted = false;
    BoxPresenter mBoxPresenter;
};

} // namespace engine::detail
