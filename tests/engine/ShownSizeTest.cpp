// Frames are drawn at the output's pixel size: text rasterised there is as crisp as text laid
// out at that size.

#include "EngineFixture.h"

#include "engine/Label.h"
#include "render/SdlRenderer.h"

#include <cstdlib>

using namespace engine;
using engine::detail::SdlRenderer;

namespace {

// Soft edge pixels of white text on black: grey levels between ink and background.
size_t softPixels(float designWidth, float fontSize) {
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    const std::string font = std::string(resources ? resources : "resources") + "/norwester.ttf";
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF("QUILLORY 1234", font, fontSize);
    label->setPosition(Vec2(designWidth / 2, designWidth));
    scene->addChild(label);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.0f / 60);
    auto renderer = SdlRenderer::createHeadless(540, 960);
    detail::DesignMapping mapping;
    mapping.scaleX = mapping.scaleY = 540.0f / designWidth;
    renderer->setMapping(mapping);
    Director::getInstance()->drawScene(renderer.get());
    std::vector<uint32_t> pixels;
    renderer->readFrame(pixels);
    size_t soft = 0;
    for (uint32_t pixel : pixels) {
        const uint8_t grey = reinterpret_cast<const uint8_t*>(&pixel)[0];
        soft += grey > 40 && grey < 215 ? 1 : 0;
    }
    Director::destroyInstance();
    return soft;
}

} // namespace

TEST(ShownSizeTest, TextShownThreeTimesLargerIsAsCrispAsTextLaidOutAtThatSize) {
    const size_t native = softPixels(540, 60);
    const size_t shown = softPixels(180, 20);
    ASSERT_GT(native, 100u) << "the font (QUILLORY_RESOURCES) is needed";
    // Scaling up a 20-point raster would smear every edge over about three pixels.
    EXPECT_LT(double(shown), 1.4 * double(native));
    EXPECT_GT(double(shown), 0.6 * double(native));
}
