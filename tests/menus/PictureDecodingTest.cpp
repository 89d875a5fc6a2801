// A headless run reads a picture's pixels only to draw it: the menu and a level, played through
// without a frame drawn, decode nothing; a frame drawn decodes exactly the pictures it shows.
#include "MenuTestSupport.h"
#include "menus/MainMenuScene.h"
#include "play/GameScene.h"

#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"

#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "render/SdlRenderer.h"

#include <set>

using namespace engine;
using menutest::MenuScreenTest;

namespace {

// Notes the files whose pictures a frame draws, and reads none of their pixels.
class PictureList final : public Renderer {
public:
    std::set<std::string> files;
    void beginFrame(const Color4B&) override {}
    void drawTexture(Texture2D* texture, const Rect&, const Size&, const AffineTransform&, const Color3B&,
                     uint8_t opacity, bool, bool) override {
        if (texture && opacity > 0 && texture->getKey().find('/') != std::string::npos)
            files.insert(texture->getKey());
    }
    void drawRect(const Size&, const AffineTransform&, const Color4B&) override {}
    void setClipRect(const Rect&, const AffineTransform&) override {}
    void clearClipRect() override {}
    void endFrame() override {}
    bool saveFrameToPng(const std::string&) override { return false; }
    bool readFrame(std::vector<uint32_t>&) override { return false; }
    Size getOutputSize() const override { return Size(1080, 1920); }
    Vec2 getPixelScale(const AffineTransform&) const override { return Vec2(1, 1); }
    unsigned getDrawCallCount() const override { return 0; }
    unsigned getUploadCount() const override { return 0; }
};

class PictureDecodingTest : public MenuScreenTest {
protected:
    // Draws the running screen for real and returns the pictures decoded for it.
    unsigned long decodesOfAFrame(size_t& shown) {
        PictureList list;
        Director::getInstance()->drawScene(&list);
        shown = list.files.size();
        const unsigned long before = Texture2D::getFileDecodeCount();
        if (!mRenderer)
            mRenderer = detail::SdlRenderer::createHeadless(1080, 1920);
        mRenderer->invalidate();
        Director::getInstance()->drawScene(mRenderer.get());
        return Texture2D::getFileDecodeCount() - before;
    }
    std::unique_ptr<detail::SdlRenderer> mRenderer;
};

TEST_F(PictureDecodingTest, MenuAndALevelDecodeOnlyThePicturesADrawnFrameShows) {
    TextureCache::getInstance().removeAllTextures();
    const unsigned long atStart = Texture2D::getFileDecodeCount();
    show(MainMenuScene::scene());
    stepSeconds(1);
    tap(itemFor("onFreeSelected:"));
    tap(itemFor("onStartSelected:"));
    stepSeconds(3);
    ASSERT_EQ(screenClass(), "GameScene");
    EXPECT_GT(TextureCache::getInstance().getTextureCount(), 20u);
    EXPECT_EQ(Texture2D::getFileDecodeCount(), atStart) << "pictures decoded with no frame drawn";

    size_t shown = 0;
    EXPECT_EQ(decodesOfAFrame(shown), shown);
    EXPECT_GT(shown, 5u);
    EXPECT_EQ(decodesOfAFrame(shown), 0u) << "a frame drawn again decodes nothing new";
}

// What a window decodes ahead while the menu rests (the play screen's layout and the pictures its
// code names) holds every picture of the play screen's first frame that the menu does not show
// itself, so START waits for no decode.
TEST_F(PictureDecodingTest, ThePlayScreensFirstFrameShowsOnlyPicturesNamedAhead) {
    TextureCache::getInstance().removeAllTextures();
    show(MainMenuScene::scene());
    stepSeconds(1);
    PictureList menu;
    Director::getInstance()->drawScene(&menu);
    std::set<std::string> ahead = menu.files;
    std::vector<std::string> names = LayoutReader::pictureNames("GameScene.ccbi");
    for (const std::string& name : GameScene::picturesNamedInCode())
        names.push_back(name);
    for (const std::string& name : names)
        ahead.insert(FileUtils::getInstance().fullPathForFilename(name));
    tap(itemFor("onFreeSelected:"));
    tap(itemFor("onStartSelected:"));
    stepSeconds(3);
    ASSERT_EQ(screenClass(), "GameScene");
    PictureList play;
    Director::getInstance()->drawScene(&play);
    EXPECT_GT(play.files.size(), 5u);
    for (const std::string& file : play.files)
        EXPECT_TRUE(ahead.count(file)) << file << " is shown but not named ahead";
}

} // namespace
