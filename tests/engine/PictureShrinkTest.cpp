// How a frame is shown when the output is not the frame's own size: a picture drawn much smaller
// than its pixels keeps the mean of what each output pixel covers (thin strokes turn grey instead of
// vanishing in places and showing in jagged bits in others), and bars beside a frame narrower than
// its window show a soft copy of the frame, not black.

#include "render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace engine;
using engine::detail::PixelRect;
using engine::detail::SdlRenderer;

namespace {

// White, with a one-pixel black column every four: a quarter of its pixels are dark.
Texture2D* stripes(int size) {
    std::vector<uint32_t> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint8_t v = x % 4 == 1 ? 0 : 255;
            auto* p = reinterpret_cast<uint8_t*>(&pixels[size_t(y) * size_t(size) + size_t(x)]);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return Texture2D::createWithPixels(size, size, std::move(pixels), "stripes");
}

TEST(PictureShrinkTest, ThinLinesShrunkFourTimesTurnEvenlyGrey) {
    for (const int shown : {64, 48}) {
        auto renderer = SdlRenderer::createHeadless(shown, shown);
        ASSERT_NE(renderer, nullptr);
        RefPtr<Texture2D> picture(stripes(256));
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawTexture(picture.get(), Rect(0, 0, 256, 256), Size(float(shown), float(shown)),
                              AffineTransform(), Color3B(255, 255, 255), 255, false, false);
        renderer->endFrame();
        std::vector<uint32_t> rgba;
        ASSERT_TRUE(renderer->readFrame(rgba));
        int darkest = 255, lightest = 0;
        for (int x = 1; x + 1 < shown; ++x) {
            const int red =
                reinterpret_cast<const uint8_t*>(&rgba[size_t(shown / 2) * size_t(shown) + size_t(x)])[0];
            darkest = std::min(darkest, red);
            lightest = std::max(lightest, red);
        }
        // Every output pixel stands for about four columns, one of them dark: about 191 each.
        EXPECT_GE(darkest, 150) << shown << " px";
        EXPECT_LE(lightest, 230) << shown << " px";
    }
}

uint8_t redAt(const std::vector<uint32_t>& rgba, int width, int x, int y) {
    return reinterpret_cast<const uint8_t*>(&rgba[size_t(y) * size_t(width) + size_t(x)])[0];
}

TEST(PictureShrinkTest, BarsBesideTheFrameShowItDarkenedAndDrawsStayInsideIt) {
    constexpr int W = 200, H = 100;
    auto renderer = SdlRenderer::createHeadless(W, H);
    ASSERT_NE(renderer, nullptr);
    renderer->setContentBox({75, 0, 50, 100});
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    // Red over the frame and beyond it, both sides.
    const AffineTransform at;
    renderer->drawRect(Size(W, H), at, Color4B(240, 0, 0, 255));
    renderer->endFrame();
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(renderer->readFrame(rgba));
    EXPECT_EQ(redAt(rgba, W, 100, 50), 240) << "the frame itself";
    for (const int x : {5, 60, 140, 195}) {
        const int red = redAt(rgba, W, x, 50);
        EXPECT_GT(red, 60) << x << ": a bar shows the frame's colour";
        EXPECT_LT(red, 200) << x << ": darkened, and not the draw that reached past the frame";
    }

    // A small change in the frame leaves the bars as they are; a new screen renews them.
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawRect(Size(W, H), at, Color4B(240, 0, 0, 255));
    AffineTransform corner;
    corner.tx = 80;
    corner.ty = 10;
    renderer->drawRect(Size(10, 10), corner, Color4B(0, 0, 240, 255));
    renderer->endFrame();
    for (const PixelRect& box : renderer->getPaintedBoxes())
        EXPECT_TRUE(box.x >= 75 && box.x + box.w <= 125) << "painted " << box.x << "+" << box.w;
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->drawRect(Size(W, H), at, Color4B(0, 0, 240, 255));
    renderer->endFrame();
    ASSERT_TRUE(renderer->readFrame(rgba));
    EXPECT_LT(redAt(rgba, W, 5, 50), 20) << "the bars follow the new screen";
}

} // namespace
