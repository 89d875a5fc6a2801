// One frame of the engine: the update (scheduler, actions, event dispatch) of a busy screen, and
// the draw of a full screen of sprites and labels in the headless and window backends, both whole
// (every pixel painted again, as after a screen switch) and as a typical frame of a screen in
// play (one picture moved: only its old and new boxes painted).

#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "render/SdlRenderer.h"
#include "render/ViewBackend.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// 300 nodes in small groups, 50 of them animated, a few timers and touch listeners.
Scene* buildBusyScene() {
    Scene* scene = Scene::create();
    int made = 0;
    int animated = 0;
    // Each round makes a group and up to nine children, so 30 groups of ten nodes reach 300
    // exactly.
    while (made < 300) {
        Node* group = Node::create();
        group->setPosition(Vec2(float(made % 1000), float(made * 6 % 1900)));
        scene->addChild(group);
        ++made;
        for (int i = 0; i < 9 && made < 300; ++i, ++made) {
            Node* child = Node::create();
            child->setContentSize(Size(40, 40));
            child->setPosition(Vec2(float(i * 45), 0));
            group->addChild(child, i % 3);
            // Children 0 and 5 of a group qualify, two per group, so the limit of 50 is reached in
            // the 25th group.
            if (animated < 50 && i % 5 == 0) {
                ++animated;
                // The second move undoes the first, so a node never drifts however many frames are
                // run.
                child->runAction(RepeatForever::create(
                    Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)))));
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Each timer needs its own key to run beside the others. They are due every 15, 30, 45 and
        // 60 frames at FRAME's step.
        scene->schedule([](float) {}, 0.25f * float(i + 1), "timer" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](Touch*, Event*) { return false; };
        // Tied to the first ten groups, so the scene must have at least ten children by now.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, scene->getChildren()[size_t(i)]);
    }
    return scene;
}

void BM_FrameUpdate(benchmark::State& state) {
    // A fresh director keeps scenes, timers and listeners of an earlier benchmark out of this one.
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->runWithScene(buildBusyScene());
    // One frame outside the timed loop takes the one-off work of starting the scene.
    director->mainLoop(FRAME);
    const bool withTouch = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (withTouch) {
            director->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::BEGAN, 1,
                                                          Vec2(500, 500));
            // Ends the touch with the same id, so none is still down when the next iteration
            // begins.
            director->getEventDispatcher()->dispatchTouch(EventDispatcher::TouchPhase::ENDED, 1,
                                                          Vec2(500, 500));
        }
        director->mainLoop(FRAME);
        ++frame;
    }
    state.counters["actions"] = double(director->getActionManager()->getNumberOfRunningActions());
    Director::destroyInstance();
}
BENCHMARK(BM_FrameUpdate)->Arg(0)->Arg(1)->ArgNames({"touch"})->Unit(benchmark::kMicrosecond);

std::string benchFont() {
    // Without the game's font a system font stands in, so the text, and with it the timing, can
    // differ between machines.
    const std::string bundled = FileUtils::getInstance().fullPathForFilename("norwester.ttf");
    return bundled.empty() ? "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" : bundled;
}

// 150 sprites (tinted, rotated, scaled, faded) and 60 labels over a 1080x1920 screen.
Scene* buildFullScreen() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 60, 100, 255), 1080, 1920), -1);
    std::vector<uint32_t> pixels(128 * 128);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Scrambles the index into the low 24 bits and sets the top byte to 0xff, so neighbouring
        // pixels differ: index 1 gives 0xff3779b1.
        pixels[i] = 0xff000000u | uint32_t(i * 2654435761u & 0x00ffffffu);
    }
    Texture2D* picture = Texture2D::createWithPixels(128, 128, pixels, "bench-picture");
    for (int i = 0; i < 150; ++i) {
        Sprite* sprite = Sprite::createWithTexture(picture);
        // Ten columns by fifteen rows, from (60, 80) to (960, 1760).
        sprite->setPosition(Vec2(float(60 + (i % 10) * 100), float(80 + (i / 10) * 120)));
        if (i % 10 == 0) {
            sprite->setRotation(float(i * 7 % 360)); // a few turned, as on a real screen
        }
        sprite->setScale(0.5f + float(i % 5) * 0.2f);
        sprite->setColor(Color3B(255, uint8_t(128 + i % 128), 200));
        // Runs from 155 to 254, so no sprite is fully opaque and each has to be blended with what
        // lies below.
        sprite->setOpacity(uint8_t(155 + i % 100));
        scene->addChild(sprite, i % 4);
    }
    const std::string font = benchFont();
    for (int i = 0; i < 60; ++i) {
        // Each text is different, from "Word 0" to "Word 2183", so no two labels can share one
        // picture of their text.
        Label* label = Label::createWithTTF("Word " + std::to_string(i * 37), font, 36);
        label->setPosition(Vec2(float(100 + (i % 6) * 170), float(100 + (i / 6) * 180)));
        label->enableShadow();
        scene->addChild(label, 5);
    }
    return scene;
}

// The benchmarks cast their argument straight to this type, so the order must match: 0 is FULL and
// 1 is ONE_MOVED.
enum class Redraw { FULL, ONE_MOVED };

// Times drawScene alone, with no update between frames. The cast is needed because invalidate and
// getPaintedPixels are called on the engine's own renderer class.
void drawFrames(benchmark::State& state, Renderer* renderer, Redraw redraw) {
    auto* painter = dynamic_cast<detail::SdlRenderer*>(renderer);
    if (!painter) {
        state.SkipWithError("not the engine's renderer");
        return;
    }
    Director* director = Director::getInstance();
    Scene* scene = buildFullScreen();
    director->runWithScene(scene);
    director->mainLoop(FRAME);
    director->drawScene(renderer);         // uploads pictures and rasterises labels once
    Node* moved = scene->getChildren()[1]; // a picture (the colour layer is first)
    const Vec2 home = moved->getPosition();
    long frames = 0;
    double painted = 0;
    for (auto _ : state) {
        if (redraw == Redraw::FULL) {
            painter->invalidate();
        } else {
            // The picture swings between its home and 8 units to the right. The first timed frame
            // sets the place it already has; each later one moves it.
            moved->setPosition(home + Vec2(float(frames % 2 * 8), 0));
        }
        director->drawScene(renderer);
        painted += double(painter->getPaintedPixels());
        ++frames;
    }
    state.counters["draw_calls"] = double(renderer->getDrawCallCount());
    // The average part of the canvas painted per frame: 1036800 pixels a frame on 1080x1920 gives
    // 0.5. The test avoids dividing by zero when no frame was run.
    state.counters["painted_share"] =
        frames ? painted / double(frames) /
                     double(renderer->getOutputSize().width * renderer->getOutputSize().height)
               : 0;
}

void BM_DrawHeadless(benchmark::State& state) {
    Director::destroyInstance();
    std::unique_ptr<detail::ViewBackend> backend = detail::createHeadlessBackend(1080, 1920);
    drawFrames(state, backend->renderer(), Redraw(state.range(0)));
    // Done while the backend still exists, so the scene is let go before its renderer.
    Director::destroyInstance();
}
BENCHMARK(BM_DrawHeadless)->Arg(0)->Arg(1)->ArgNames({"one_moved"})->Unit(benchmark::kMillisecond);

// The window's canvas: QUILLORY_CANVAS=surface|texture picks the path, as for the game.
void BM_DrawWindow(benchmark::State& state) {
    Director::destroyInstance();
    std::unique_ptr<detail::ViewBackend> backend = detail::createWindowBackend("bench", 1080, 1920, 0.4f);
    // A machine without a display skips this benchmark and can still run the others.
    if (!backend || !backend->renderer()) {
        state.SkipWithError("no display for a window");
        return;
    }
    drawFrames(state, backend->renderer(), Redraw(state.range(0)));
    Director::destroyInstance();
}
BENCHMARK(BM_DrawWindow)->Arg(0)->Arg(1)->ArgNames({"one_moved"})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
