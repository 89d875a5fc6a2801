// A label's outline: a band of its colour around the glyphs, under them, its width in points.

#include "EngineFixture.h"

#include "engine/Label.h"
#include "render/SdlRenderer.h"

#include <cstdlib>

using namespace engine;
using engine::detail::SdlRenderer;

namespace {

struct Counts {
    size_t white = 0;
    size_t red = 0;
    size_t redAwayFromWhite = 0; // red further than the band's width from any white pixel
};

// White text with an outline of outlineWidth points (none at 0) on black, drawn 1:1.
Counts draw(float outlineWidth) {
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    const std::string font = std::string(resources ? resources : "resources") + "/norwester.ttf";
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF("QUILL 1", font, 60);
    label->setPosition(Vec2(200, 100));
    if (outlineWidth > 0)
        label->enableOutline(Color4B(255, 0, 0, 255), outlineWidth);
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60);
    constexpr int W = 400, H = 200;
    auto renderer = SdlRenderer::createHeadless(W, H);
    Director::getInstance()->drawScene(renderer.get());
    std::vector<uint32_t> pixels;
    renderer->readFrame(pixels);
    Director::destroyInstance();
    const auto at = [&](int x, int y) {
        return reinterpret_cast<const uint8_t*>(&pixels[size_t(y) * W + x]);
    };
    Counts counts;
    const int reach = int(outlineWidth) + 2;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = at(x, y);
            if (p[0] > 230 && p[1] > 230)
                ++counts.white;
            if (p[0] > 200 && p[1] < 40) {
                ++counts.red;
                bool near = false;
                for (int dy = -reach; dy <= reach && !near; ++dy) {
                    for (int dx = -reach; dx <= reach && !near; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        near = xx >= 0 && yy >= 0 && xx < W && yy < H && at(xx, yy)[1] > 128;
                    }
                }
                counts.redAwayFromWhite += near ? 0 : 1;
            }
        }
    }
    return counts;
}

} // namespace

TEST(LabelOutlineTest, TheOutlineIsABandAroundTheGlyphsUnderThem) {
    const Counts plain = draw(0);
    const Counts outlined = draw(3);
    ASSERT_GT(plain.white, 500u) << "the font (QUILLORY_RESOURCES) is needed";
    EXPECT_EQ(plain.red, 0u);
    EXPECT_GT(outlined.red, plain.white / 3) << "a band three points wide around every stroke";
    EXPECT_EQ(outlined.redAwayFromWhite, 0u) << "the band hugs the glyphs";
    // Under the glyphs: they keep their own colour whole.
    EXPECT_GT(double(outlined.white), 0.9 * double(plain.white));
}

TEST(LabelOutlineTest, CapHeightIsTheHeightOfTheCapitals) {
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    const std::string font = std::string(resources ? resources : "resources") + "/norwester.ttf";
    Label* label = Label::createWithTTF("H", font, 100);
    // A tall-capital face: the capitals take most of the size, the line box more than them.
    EXPECT_GT(label->getCapHeight(), 55.0f);
    EXPECT_LT(label->getCapHeight(), label->getTextSize().height);
    AutoreleasePool::getInstance().clear(); // no frame loop runs here to let it go
}
