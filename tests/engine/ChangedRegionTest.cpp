// Painting only what changed gives the very pixels of a full redraw, and a frame with nothing
// changed paints nothing: on the surface canvas (CPU) and on the texture canvas (SDL's OpenGL
// renderer, here on the offscreen video driver), each against a full redraw of its own kind.

#include "EngineFixture.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "engine/TransitionPageTurn.h"
#include "render/SdlRenderer.h"
#include "render/TextureCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <iterator>

using namespace engine;
using engine::detail::SdlRenderer;

namespace {

// Draws each scene twice per frame, once on a renderer that repaints changed boxes and once on a
// reference that is invalidated first, and requires the two frames to be equal pixel for pixel.
// The fixture builds this pair for the canvas kind given as test parameter. The tests start from a
// busy screen and animate it, or edit it from a callback that runs before each frame. Draw-call
// and painted-pixel counts then show that resting or covered content costs nothing. Both renderers
// must use the same mapping of half a pixel per design point, or their frames could not match.
constexpr int FRAME_W = 540;
constexpr int FRAME_H = 960;

// A picture with soft edges: colour varies across it, alpha fades out towards the border.
Texture2D* softPicture(int w, int h, uint8_t red, bool opaque) {
    // Red stays constant while green grows with x and blue with y, so a picture painted one pixel
    // off shows up as a difference. For a soft picture, alpha is 60 on the border and gains 12 per
    // pixel inwards: 252 at 16 pixels from the edge, clamped to 255 from 17 on.
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = reinterpret_cast<uint8_t*>(&pixels[size_t(y) * size_t(w) + size_t(x)]);
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            p[0] = red;
            p[1] = uint8_t(x * 255 / w);
            p[2] = uint8_t(y * 255 / h);
            p[3] = opaque ? 255 : uint8_t(std::min(255, 60 + edge * 12));
        }
    }
    return Texture2D::createWithPixels(w, h, std::move(pixels), "soft");
}

// The position is in the parent's own coordinates, which matters when the parent is itself a
// scaled sprite. The parent holds the sprite; the returned pointer is for further setup.
Sprite* spriteAt(Node* parent, Texture2D* texture, float x, float y, int z = 0) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(Vec2(x, y));
    parent->addChild(sprite, z);
    return sprite;
}

std::string fontPath() {
    // Without the environment variable the path is relative to the working directory, and SetUp
    // stops the test if no font is found there.
    const char* resources = std::getenv("QUILLORY_RESOURCES");
    return std::string(resources ? resources : "resources") + "/norwester.ttf";
}

// A screen like the game's: an opaque background, pictures and text over it.
Scene* busyScene(uint8_t tone) {
    // The 108 x 192 background at scale 10 covers the whole 1080 x 1920 design area and lies below
    // the rest at z -10. The tone is its red value, so scenes built with different tones can be
    // told apart when one replaces another. The label's name is how a test finds it again.
    Scene* scene = Scene::create();
    spriteAt(scene, softPicture(108, 192, tone, true), 540, 960, -10)->setScale(10);
    spriteAt(scene, softPicture(200, 120, 200, false), 300, 1500);
    spriteAt(scene, softPicture(90, 90, 30, false), 700, 400)->setColor(Color3B(255, 200, 120));
    Label* label = Label::createWithTTF("LEVEL 1", fontPath(), 64);
    label->setName("label");
    label->setPosition(Vec2(540, 1700));
    scene->addChild(label, 5);
    return scene;
}

enum class CanvasKind { SURFACE, TEXTURE };

// If SetUp skips or fails, the test body does not run but TearDown still does, so the SDL handles
// may be null there.
class ChangedRegionTest : public EngineFixture, public testing::WithParamInterface<CanvasKind> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(std::filesystem::exists(fontPath())) << "the built resources (QUILLORY_RESOURCES)";
        View* view = View::create("test");
        view->setFrameSize(FRAME_W, FRAME_H);
        view->setDesignResolutionSize(1080, 1920, ResolutionPolicy::EXACT_FIT);
        director()->setOpenGLView(view);
        detail::DesignMapping mapping;
        // A frame of 540 x 960 for a design of 1080 x 1920 gives 0.5 on both axes. The view is set
        // to the same sizes, and the renderers made by hand need the mapping told to them.
        mapping.scaleX = mapping.scaleY = 0.5f;
        if (GetParam() == CanvasKind::SURFACE) {
            // On the surface canvas the renderer under test is the view's own; the cast reaches
            // the SDL-specific calls used below, such as readFrame and getPaintedPixels.
            mShown = dynamic_cast<SdlRenderer*>(view->getRenderer());
            ASSERT_NE(mShown, nullptr);
            mReference = SdlRenderer::createHeadless(FRAME_W, FRAME_H);
        } else {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
            // Mesa's GL driver keeps allocations past exit that the sanitizers report as leaks from
            // a library already unloaded; the release run checks this canvas.
            GTEST_SKIP() << "the GL driver is not checked under sanitizers";
#endif
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            mWindow = SDL_CreateWindow("test", 0, 0, FRAME_W, FRAME_H, SDL_WINDOW_HIDDEN);
            ASSERT_NE(mWindow, nullptr) << SDL_GetError();
            mGl = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            // The accelerated flag rules out SDL's software renderer, so a machine without a
            // usable GL driver gets null here and skips the test instead of failing it.
            if (!mGl) {
                GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
            }
            mShownOwned = textureRenderer();
            mShown = mShownOwned.get();
            mShown->setMapping(mapping);
            mReference = textureRenderer();
        }
        mReference->setMapping(mapping);
        // With occlusion off, the reference also draws what lies hidden under opaque pictures. A
        // draw that the tested renderer wrongly leaves out as covered therefore appears as
        // differing pixels.
        mReference->setOcclusion(false);
    }

    void TearDown() override {
        // Pictures may outlive the canvases, never the SDL renderer their uploads belong to.
        EngineFixture::TearDown();
        // Both canvases were created on mGl, so they go before it is destroyed, and the window
        // goes last because the SDL renderer draws into it.
        mShownOwned.reset();
        mReference.reset();
        if (mGl) {
            SDL_DestroyRenderer(mGl);
        }
        if (mWindow) {
            SDL_DestroyWindow(mWindow);
        }
    }

    std::unique_ptr<SdlRenderer> textureRenderer() {
        // Each call makes a separate canvas on the shared mGl, so the tested renderer and the
        // reference do not paint over each other's frame. The unique_ptr takes over the raw
        // pointer and passes it on to the renderer.
        std::unique_ptr<detail::Canvas> canvas(detail::TextureCanvas::create(mGl, FRAME_W, FRAME_H));
        EXPECT_NE(canvas, nullptr);
        return std::make_unique<SdlRenderer>(std::move(canvas));
    }

    // Runs frames, drawing each one changed-boxes-only and comparing it with a full redraw.
    void expectSameAsFullRedraw(int frames, const std::function<void(int)>& beforeFrame = {}) {
        std::vector<uint32_t> painted, reference;
        for (int frame = 0; frame < frames; ++frame) {
            // The callback runs before the step and both draws, so a change made for frame 10 is
            // already in the pixels compared for frame 10. Numbering starts at 0 again with every
            // call of this helper.
            if (beforeFrame) {
                beforeFrame(frame);
            }
            step();
            director()->drawScene(mShown);
            // Invalidating before every draw is what makes this renderer paint the whole frame;
            // otherwise it too could reuse its last one.
            mReference->invalidate();
            director()->drawScene(mReference.get());
            ASSERT_TRUE(mShown->readFrame(painted));
            ASSERT_TRUE(mReference->readFrame(reference));
            ASSERT_EQ(painted.size(), reference.size());
            size_t differing = 0;
            for (size_t i = 0; i < painted.size(); ++i) {
                // Equality is exact, with no tolerance for rounding: a clipped repaint has to
                // blend to the same values as a full one. Counting the differences, not stopping
                // at the first, puts their extent in the failure message.
                differing += painted[i] != reference[i] ? 1 : 0;
            }
            ASSERT_EQ(differing, 0u) << "frame " << frame;
        }
        // Holds the count of the last frame alone, so a test can let a change settle for some
        // frames and then look at the steady cost.
        mPaintedLast = mShown->getPaintedPixels();
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mGl = nullptr;
    std::unique_ptr<SdlRenderer> mShownOwned;
    // Not owned through this pointer: it refers to the view's renderer on the surface canvas and
    // to mShownOwned on the texture canvas.
    SdlRenderer* mShown = nullptr;
    std::unique_ptr<SdlRenderer> mReference;
    long mPaintedLast = 0;
};

} // namespace

TEST_P(ChangedRegionTest, MovesFadesTurnsAndScalesMatchAFullRedraw) {
    Scene* scene = busyScene(90);
    director()->runWithScene(scene);
    Sprite* mover = spriteAt(scene, softPicture(120, 80, 250, false), 100, 800, 2);
    mover->runAction(MoveBy::create(0.5f, Vec2(700, 300)));
    Sprite* fader = spriteAt(scene, softPicture(150, 150, 10, false), 500, 1000, 1);
    fader->runAction(
        RepeatForever::create(Sequence::create({FadeTo::create(0.2f, 40), FadeTo::create(0.2f, 255)})));
    Sprite* turner = spriteAt(scene, softPicture(100, 60, 128, false), 800, 1200, 3);
    turner->runAction(RotateBy::create(0.5f, 200));
    Sprite* grower = spriteAt(scene, softPicture(64, 64, 60, false), 250, 500, 4);
    grower->runAction(ScaleTo::create(0.5f, 2.7f));
    // These two 160-point pictures have centres 80 apart across and 50 apart in height, so they
    // overlap by 80 x 110 points. Neither moves; the later reorder changes nothing but which one
    // is on top, and the overlap must be repainted for that alone.
    Sprite* under = spriteAt(scene, softPicture(160, 160, 220, false), 250, 1700, 6);
    spriteAt(scene, softPicture(160, 160, 20, false), 330, 1650, 7);
    // At steps of 1/60 second the half-second actions take about 30 frames, so 34 frames also
    // cover their end and the pictures coming to rest.
    expectSameAsFullRedraw(34, [&](int frame) {
        if (frame == 10) {
            mover->setFlippedX(true);
        }
        if (frame == 20) {
            scene->reorderChild(under, 8); // the still picture below now lies above its neighbour
        }
    });
}

TEST_P(ChangedRegionTest, TextChangesAndOverlaysMatchAFullRedraw) {
    Scene* scene = busyScene(120);
    director()->runWithScene(scene);
    auto* label = static_cast<Label*>(scene->getChildByName("label"));
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 40, 150), 600, 700);
    dim->setPosition(Vec2(200, 300));
    dim->setVisible(false);
    scene->addChild(dim, 20);
    // A full-screen opaque panel over everything, like a pause screen, with a button on it.
    Sprite* panel = spriteAt(scene, softPicture(54, 96, 200, true), 540, 960, 30);
    panel->setScale(20);
    panel->setVisible(false);
    // The point (27, 48) is the centre of the 54 x 96 panel in its own coordinates. The panel's
    // scale of 20 applies to the child too, so 0.1 leaves it at twice its size, 40 x 20 points.
    spriteAt(panel, softPicture(20, 10, 20, false), 27, 48)->setScale(0.1f);
    expectSameAsFullRedraw(24, [&](int frame) {
        switch (frame) {
        case 2:
            label->setString("LEVEL 12");
            break;
        case 4:
            label->setTextColor(Color4B(255, 40, 40, 255));
            break;
        case 6:
            label->enableShadow(Color4B(0, 0, 0, 255), Size(4, -4));
            break;
        case 8:
            dim->setVisible(true);
            break;
        case 10:
            dim->setOpacity(90);
            break;
        case 12:
            panel->setVisible(true);
            break;
        case 14:
            // The new text is hidden by the panel now but must appear when the panel goes at frame
            // 16; a renderer that forgot the unseen change would differ there.
            label->setString("PAUSED");
            break;
        case 15:
            // Callbacks run before the draw, so the count read at frame 15 belongs to frame 14,
            // the one in which the text changed.
            EXPECT_EQ(mShown->getDrawCallCount(), 0u) << "the label changed unseen under the panel";
            break;
        case 16:
            panel->setVisible(false);
            break;
        case 18:
            dim->removeFromParent();
            break;
        case 20:
            label->setVisible(false);
            break;
        default:
            break;
        }
    });
}

TEST_P(ChangedRegionTest, TransitionsMatchAFullRedraw) {
    director()->runWithScene(busyScene(40));
    expectSameAsFullRedraw(2);
    director()->replaceScene(TransitionPageTurn::create(0.4f, busyScene(200), false));
    // A transition of 0.4 seconds is about 24 steps and one of 0.3 about 18. The 28 and 22 frames
    // leave a few over, so the hand-over to the plain scene is compared as well and the next
    // replacement starts from a finished one.
    expectSameAsFullRedraw(28);
    director()->replaceScene(TransitionPageTurn::create(0.3f, busyScene(60), true));
    expectSameAsFullRedraw(22);
    director()->replaceScene(TransitionFade::create(0.3f, busyScene(160)));
    expectSameAsFullRedraw(22);
}

TEST_P(ChangedRegionTest, AFrameWithNothingChangedPaintsNothing) {
    Scene* scene = busyScene(90);
    director()->runWithScene(scene);
    Sprite* blinker = spriteAt(scene, softPicture(40, 40, 250, false), 900, 300, 2);
    expectSameAsFullRedraw(1);
    EXPECT_GT(mShown->getDrawCallCount(), 0u) << "the first frame paints everything";
    expectSameAsFullRedraw(3);
    EXPECT_EQ(mShown->getDrawCallCount(), 0u);
    EXPECT_EQ(mShown->getPaintedPixels(), 0);
    // A small fade paints its own box, a few thousand pixels, and only the draws under it.
    blinker->runAction(
        RepeatForever::create(Sequence::create({FadeTo::create(0.25f, 60), FadeTo::create(0.25f, 255)})));
    expectSameAsFullRedraw(5);
    EXPECT_GT(mPaintedLast, 0);
    // The blinker is 40 points wide, thus 20 x 20 or 400 frame pixels. The limit of 1600 leaves
    // room to spare, yet is far below the 518400 of a whole frame.
    EXPECT_LT(mPaintedLast, 40 * 40);
    EXPECT_EQ(mShown->getDrawCallCount(), 2u) << "the background under it and the picture itself";
    // Under an opaque panel the fade goes on unseen: nothing is painted. A panel that leaves part
    // of it out paints that part.
    Sprite* panel = spriteAt(scene, softPicture(10, 10, 200, true), 900, 300, 9);
    // At scale 6 the 10-point panel spans 60 points and covers the 40-point blinker; at 3 it spans
    // 30 and leaves a rim of 5 points on each side. Changing the scale paints too, which is why
    // the sixth frame is the one judged.
    for (const auto& [scale, paints] : {std::pair{6.0f, false}, std::pair{3.0f, true}}) {
        panel->setScale(scale);
        expectSameAsFullRedraw(6);
        EXPECT_EQ(mPaintedLast > 0, paints) << "panel of " << scale * 10 << " points";
    }
}

// A page fetches most pictures after its first screen is up: until then the file is its PNG
// header only, and the picture, sized by it, is drawn as nothing and reported nowhere.
TEST_P(ChangedRegionTest, APictureStillComingIsPaintedWhereItIsDrawnOnceItArrives) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 60, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 250, 40, 20, 255));
    const std::string path = mDir + "res/late.png";
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk, which holds
    // width and height but no pixels.
    writeResource("late.png", whole.substr(0, 33));
    // Marked before the sprite is created, so that loading the cut-off file counts as waiting for
    // a picture and not as a broken one.
    FileUtils::getInstance().setFileComing(path, true);

    Scene* scene = busyScene(90);
    director()->runWithScene(scene);
    Sprite* late = Sprite::create("late.png");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getContentSize().width, 90);
    late->setPosition(Vec2(540, 300));
    scene->addChild(late, 9);
    expectSameAsFullRedraw(3);
    std::vector<uint32_t> before;
    ASSERT_TRUE(mShown->readFrame(before));

    // The complete file replaces the header before the cache is told of its arrival, since the
    // pixels can come from nowhere else.
    writeResource("late.png", whole);
    TextureCache::getInstance().fileArrived(path);
    director()->markDirty();
    expectSameAsFullRedraw(2);
    std::vector<uint32_t> after;
    ASSERT_TRUE(mShown->readFrame(after));
    const size_t centre = size_t(FRAME_H - 150) * FRAME_W + 270; // design (540, 300) at half size
    EXPECT_NE(before[centre], after[centre]);
    const auto* red = reinterpret_cast<const uint8_t*>(&after[centre]);
    // The picture is opaque, so its own red of 250 arrives unblended, whatever the background is.
    EXPECT_EQ(red[0], 250);
    EXPECT_EQ(logLinesContaining("late.png"), 0u) << "a picture on its way is no fault";
}

INSTANTIATE_TEST_SUITE_P(Canvases, ChangedRegionTest,
                         testing::Values(CanvasKind::SURFACE, CanvasKind::TEXTURE),
                         [](const testing::TestParamInfo<CanvasKind>& info) {
                             return info.param == CanvasKind::SURFACE ? "Surface" : "Texture";
                         });
