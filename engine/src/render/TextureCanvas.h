#pragma once

#include "Canvas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::detail {

// Draws with an accelerated SDL renderer into a kept canvas texture of the window's pixel size;
// a present copies the canvas into the window once, however little was painted.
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
};

} // namespace engine::detail
