// Screen switching, transitions, redraw tracking and drawing in the headless backend.

#include "EngineFixture.h"

#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "engine/TransitionPageTurn.h"

#include <SDL.h>
#include <SDL_image.h>

using namespace engine;

namespace {

// Drives the director frame by frame and checks what it does to scenes and to pixels. The scene
// class here writes its enter, ready and exit calls into a shared journal, so the switching tests
// can compare the whole order of events, with and without a transition. The drawing tests set a
// view first, run a scene, draw it explicitly, and read the frame back through a PNG file.
// Stepping advances time and scene changes but leaves drawing to drawScene, so the redraw flag can
// be checked between the two.
class RecordingScene : public Scene {
public:
    // The journal is set before the scene is handed out because the hooks write through the
    // pointer without a check. The scene does not own it, so the journal must live until the last
    // hook has run.
    static RecordingScene* create(std::vector<std::string>* journal, const std::string& name) {
        RecordingScene* scene = makeAutoreleased<RecordingScene>();
        scene->mJournal = journal;
        scene->setName(name);
        return scene;
    }
    void onEnter() override {
        // The base class runs first in each hook, so an entry means that the engine's part of that
        // stage is done.
        Scene::onEnter();
        mJournal->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        mJournal->push_back(getName() + ".ready");
    }
    void onExit() override {
        Scene::onExit();
        mJournal->push_back(getName() + ".exit");
    }

private:
    std::vector<std::string>* mJournal = nullptr;
};

class DirectorTest : public EngineFixture {
protected:
    // Call it before running a scene that is to be drawn. The renderer belongs to the view, so it
    // must be fetched anew after the director is destroyed. No size is set here; callers count on
    // a frame of 1080 x 1920 with one pixel per point.
    Renderer* useHeadlessView() {
        director()->setOpenGLView(View::create("test"));
        return director()->getOpenGLView()->getRenderer();
    }

    // RGBA of one frame pixel (origin top left) after a screenshot.
    std::array<uint8_t, 4> pixelAt(Renderer* renderer, int x, int y) {
        const std::string path = mDir + "frame.png";
        EXPECT_TRUE(renderer->saveFrameToPng(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        // After conversion the bytes lie in the order red, green, blue, alpha on any platform and
        // whatever format the PNG was loaded in. Rows are reached by pitch, which may be larger
        // than four bytes per pixel times the width.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        std::array<uint8_t, 4> result{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        return result;
    }

    std::vector<std::string> journal;
};

} // namespace

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheEndOfTheNextFrame) {
    director()->runWithScene(RecordingScene::create(&journal, "a"));
    RecordingScene* b = RecordingScene::create(&journal, "b");
    director()->replaceScene(b);
    // The request is merely noted at first: the old scene is still running until a step ends. With
    // no transition, the old scene leaves before the new one enters.
    EXPECT_EQ(director()->getRunningScene()->getName(), "a");
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.ready", "a.exit", "b.enter", "b.ready"}));
}

TEST_F(DirectorTest, FadeTransitionLastsItsDurationWithTouchesOff) {
    director()->runWithScene(RecordingScene::create(&journal, "a"));
    RecordingScene* b = RecordingScene::create(&journal, "b");
    director()->replaceScene(TransitionFade::create(0.75f, b));
    // The first step puts the transition in place. At 1/60 second each, the 44 that follow reach
    // 0.733 seconds, still inside the fade, and one more reaches 0.75 and ends it.
    step();
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(journal.back(), "b.enter");
    step(44);
    EXPECT_TRUE(director()->isInTransition());
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // Unlike a plain replacement, the new scene enters while the old one is still on screen, and
    // it is told that it is ready after the old one has left.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.ready", "b.enter", "a.exit", "b.ready"}));
}

TEST_F(DirectorTest, ReplacementDuringATransitionEntersAndTheInterruptedScreenLeaves) {
    director()->runWithScene(RecordingScene::create(&journal, "a"));
    director()->replaceScene(TransitionFade::create(1.0f, RecordingScene::create(&journal, "b")));
    step(10);
    RecordingScene* c = RecordingScene::create(&journal, "c");
    director()->replaceScene(c);
    step();
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // The broken-off fade is brought to its end first: a leaves and b becomes ready, although c is
    // about to take over. Then b leaves like any running scene, so each enter of a and b has its
    // exit.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "a.ready", "b.enter", "a.exit", "b.ready",
                                                 "b.exit", "c.enter", "c.ready"}));
    // Two seconds is longer than the fade would have lasted, so a late finish of the abandoned
    // transition, which would bring b back, would show here.
    step(120);
    EXPECT_EQ(director()->getRunningScene(), c);
}

TEST_F(DirectorTest, PageTurnDrawsBothPagesMidwayAndEnds) {
    Renderer* renderer = useHeadlessView();
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    director()->runWithScene(a);
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    director()->replaceScene(TransitionPageTurn::create(1.0f, b, false));
    // One step to put the transition in place and 30 for half of its single second. The 30 steps
    // further down complete the 60 frames.
    step(31);
    director()->drawScene(renderer);
    // Left of the fold: the old page or its folded back; far right: the new page.
    EXPECT_EQ(pixelAt(renderer, 1070, 960)[2], 255);
    EXPECT_NE(pixelAt(renderer, 10, 960)[2], 255);
    step(30);
    EXPECT_EQ(director()->getRunningScene(), b);
}

TEST_F(DirectorTest, RedrawOnlyAfterAVisibleChange) {
    Renderer* renderer = useHeadlessView();
    Scene* scene = runScene();
    Label* label = Label::createWithTTF("a", "missing-font.ttf", 20);
    scene->addChild(label);
    step();
    director()->drawScene(renderer);
    EXPECT_FALSE(director()->needsRedraw());
    step(10);
    EXPECT_FALSE(director()->needsRedraw()) << "a screen at rest needs no frame";
    // The flag must rise at once, without a step, since the text itself has changed. The draw
    // below lowers it again, so the next check can be due to the action alone.
    label->setString("b");
    EXPECT_TRUE(director()->needsRedraw());
    director()->drawScene(renderer);
    label->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    // An action changes the node when time advances, so here the step comes before the check.
    step();
    EXPECT_TRUE(director()->needsRedraw());
}

TEST_F(DirectorTest, SpritesDrawTintedAndPlacedWithTheOriginAtTheBottomLeft) {
    Renderer* renderer = useHeadlessView();
    Scene* scene = runScene();
    std::vector<uint32_t> red(4, 0);
    for (auto& pixel : red) {
        // Bytes 0 and 3 are red and alpha; the vector began as zeros, so green and blue stay 0.
        auto* bytes = reinterpret_cast<uint8_t*>(&pixel);
        bytes[0] = 255;
        bytes[3] = 255;
    }
    Texture2D* texture = Texture2D::createWithPixels(2, 2, red, "red");
    Sprite* plain = Sprite::createWithTexture(texture);
    plain->setAnchorPoint(Vec2(0, 0));
    // A 2 x 2 texture at scale 50 covers 100 x 100 points. With the anchor at its corner the plain
    // sprite fills 0 to 100 on both axes, so its middle is at (50, 50) from the bottom left.
    plain->setScale(50);
    scene->addChild(plain);
    Sprite* tinted = Sprite::createWithTexture(texture);
    tinted->setAnchorPoint(Vec2(0, 0));
    tinted->setScale(50);
    tinted->setPosition(Vec2(500, 1000));
    tinted->setColor(Color3B(255, 255, 0)); // red x yellow stays red, at half opacity
    tinted->setOpacity(128);
    scene->addChild(tinted);
    director()->drawScene(renderer);
    EXPECT_EQ(renderer->getDrawCallCount(), 2u);
    // The frame counts rows from the top, so a height of 50 becomes row 1870, and the tinted
    // sprite's middle at 1050 becomes row 870. The sample at the top left stays black, which shows
    // that the vertical axis is turned over.
    const auto bottomLeft = pixelAt(renderer, 50, 1920 - 50);
    EXPECT_EQ(bottomLeft[0], 255);
    EXPECT_EQ(bottomLeft[1], 0);
    const auto topLeft = pixelAt(renderer, 50, 50);
    EXPECT_EQ(topLeft[0], 0);
    const auto half = pixelAt(renderer, 550, 1920 - 1050);
    // Red 255 at opacity 128 over black gives 128; the 2 allows for rounding in the blend.
    EXPECT_NEAR(half[0], 128, 2);
}

TEST_F(DirectorTest, MissingPictureDrawsNothingAndMissingFontTheDefaultFontBothLoggedOnce) {
    const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(face)) {
        GTEST_SKIP() << "no system font";
    }
    // Without the engine's default font too, the text cannot be drawn at all.
    for (bool withDefault : {true, false}) {
        // Each round needs a new director, an empty texture cache and an empty log, or the reports
        // of the first round would hide or add to those of the second. The default font is also
        // removed first, so that the round without it cannot find an earlier copy.
        Director::destroyInstance();
        TextureCache::getInstance().removeAllTextures();
        mLog.clear();
        const std::string defaultFont = mDir + "res/" + Label::DEFAULT_FONT;
        std::filesystem::remove(defaultFont);
        if (withDefault) {
            std::filesystem::copy_file(face, defaultFont);
        }
        Renderer* renderer = useHeadlessView();
        Scene* scene = runScene();
        // The same missing names are asked for twice, so that a report made per node instead of
        // per file would be counted twice.
        Sprite* first = Sprite::create("Assets/none.png");
        Sprite* second = Sprite::create("Assets/none.png");
        Label* label = Label::createWithTTF("Hello", "fonts/none.ttf", 40);
        Label* again = Label::createWithTTF("Again", "fonts/none.ttf", 40);
        // The casts give the braced list a single element type, which sprites and labels would not
        // have on their own.
        for (Node* node : {static_cast<Node*>(first), static_cast<Node*>(second), static_cast<Node*>(label),
                           static_cast<Node*>(again)}) {
            scene->addChild(node);
        }
        director()->drawScene(renderer);
        const unsigned drawCalls = renderer->getDrawCallCount();
        // A second draw gives any report made on every draw the chance to repeat itself. The count
        // was taken before it and so covers the first draw.
        director()->drawScene(renderer);
        EXPECT_EQ(drawCalls, withDefault ? 2u : 0u) << "the two labels, once each";
        EXPECT_EQ(logLinesContaining("Assets/none.png"), 1u);
        EXPECT_EQ(logLinesContaining("fonts/none.ttf"), 1u);
        EXPECT_EQ(logLinesContaining("default font"), 1u);
        EXPECT_EQ(first->getImageName(), "Assets/none.png");
        // Holds in the round without any font as well: a label that cannot be drawn still takes up
        // room in the layout.
        EXPECT_GT(label->getContentSize().width, 0.0f);
        EXPECT_GT(label->getContentSize().height, 0.0f);
    }
}

TEST_F(DirectorTest, LabelMeasuresWrapsAndAlignsWithoutARenderer) {
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) {
        GTEST_SKIP() << "no system font";
    }
    Label* single = Label::createWithTTF("one two three four five", font, 30);
    // A height of 0 leaves the box free to grow downwards while the width is held at 150. The
    // content width is then the box width, whereas getTextSize gives the text's own, possibly
    // narrower, extent.
    Label* wrapped =
        Label::createWithTTF("one two three four five", font, 30, Size(150, 0), TextHAlignment::CENTER);
    EXPECT_GT(single->getContentSize().width, 150.0f);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 150.0f);
    EXPECT_GE(wrapped->getContentSize().height, 3 * single->getContentSize().height);
    EXPECT_LE(wrapped->getTextSize().width, 150.0f);
    Label* boxed =
        Label::createWithTTF("x", font, 30, Size(300, 200), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    EXPECT_EQ(boxed->getContentSize(), Size(300, 200));
    const float before = single->getContentSize().width;
    // The size is measured again when it is next asked for, without a draw in between.
    single->setString("one");
    EXPECT_LT(single->getContentSize().width, before);
}

// A wide picture drawn once at every frame size: its left-edge stripe appears exactly once in the
// row, where the sprite begins, and nothing lands right of its right edge.
TEST_F(DirectorTest, WidePicturesDrawOnceWhereTheyStand) {
    struct Case {
        int frameWidth, frameHeight, pictureWidth;
        float scale, rotation;
    };
    // Covers pictures smaller than the frame, scaled up, scaled down, slightly turned and exactly
    // as wide as the frame. The turn of 0.2 degrees lifts the ends of a 1440-pixel picture by
    // about 2.5 pixels, well within half its height of 20, so the middle row still crosses it from
    // end to end.
    const Case cases[] = {{1080, 1920, 1000, 1, 0}, {1536, 2048, 1440, 1, 0},    {1536, 2048, 1100, 1, 0},
                          {1536, 2048, 720, 2, 0},  {1536, 2048, 1440, 1, 0.2f}, {768, 1024, 1440, 0.5f, 0},
                          {1536, 2048, 1536, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frameWidth << "x" << c.frameHeight << " picture " << c.pictureWidth << " scale "
                     << c.scale << " rotation " << c.rotation);
        director()->setOpenGLView(View::create("test"));
        View* view = director()->getOpenGLView();
        view->setFrameSize(float(c.frameWidth), float(c.frameHeight));
        // Design size and frame size are equal, so one point is one pixel and the expected edges
        // follow from the case's numbers directly.
        view->setDesignResolutionSize(float(c.frameWidth), float(c.frameHeight), ResolutionPolicy::EXACT_FIT);
        Renderer* renderer = view->getRenderer();
        const int height = 40;
        std::vector<uint32_t> pixels(size_t(c.pictureWidth) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < c.pictureWidth; ++x) {
                auto* bytes = reinterpret_cast<uint8_t*>(&pixels[size_t(y) * c.pictureWidth + x]);
                bytes[x < 16 ? 2 : 0] = 255; // blue stripe on the left, red elsewhere
                bytes[3] = 255;
            }
        }
        Scene* scene = Scene::create();
        Sprite* sprite =
            Sprite::createWithTexture(Texture2D::createWithPixels(c.pictureWidth, height, pixels, "wide"));
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setPosition(Vec2(c.frameWidth / 2.0f, c.frameHeight / 2.0f));
        scene->addChild(sprite);
        director()->runWithScene(scene);
        step();
        director()->drawScene(renderer);
        const float drawnWidth = c.pictureWidth * c.scale;
        // For a 1440-pixel picture in a frame of 1536, left is 768 - 720 = 48 and right is 1488.
        // Right is the first column past the picture, hence the - 1 in the last check.
        const int left = int(std::lround(c.frameWidth / 2.0f - drawnWidth / 2));
        const int right = int(std::lround(c.frameWidth / 2.0f + drawnWidth / 2));
        const std::string path = mDir + "wide.png";
        ASSERT_TRUE(renderer->saveFrameToPng(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        const uint8_t* row = static_cast<uint8_t*>(rgba->pixels) + (c.frameHeight / 2) * rgba->pitch;
        int stripes = 0, firstStripe = -1, lastPainted = -1;
        for (int x = 0; x < c.frameWidth; ++x) {
            const uint8_t* p = row + x * 4;
            const bool blue = p[2] > 128 && p[0] < 128;
            const bool prevBlue = x > 0 && row[(x - 1) * 4 + 2] > 128 && row[(x - 1) * 4] < 128;
            // A stripe is counted where blue begins after a column that is not blue, and column 0
            // counts as such a start. A picture drawn again or wrapped round would add a second
            // start.
            if (blue && !prevBlue) {
                ++stripes;
                firstStripe = firstStripe < 0 ? x : firstStripe;
            }
            if (p[0] > 128 || p[2] > 128) {
                lastPainted = x;
            }
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
        EXPECT_EQ(stripes, 1);
        EXPECT_NEAR(firstStripe, std::max(0, left), 3);
        EXPECT_NEAR(lastPainted, std::min(c.frameWidth, right) - 1, 3);
        // Every case ends its own director, so neither the view's size nor the running scene
        // carries over to the next.
        director()->end();
        step();
        Director::destroyInstance();
    }
}
