// The contrast rule of the layout check on frames drawn by hand: strokes of the label's colour,
// with or without an outline, on a flat background.

#include "LayoutCheck.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using engine::Color3B;

constexpr int FRAME_W = 400;
constexpr int FRAME_H = 1600; // a 40-point line is normal text here, an 80-point one large

uint32_t pixel(const Color3B& c) {
    const uint8_t bytes[4] = {c.r, c.g, c.b, 255};
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

struct Case {
    const char* what;
    Color3B text;
    Color3B background;
    bool outlined;
    float fontSize;
    bool faint;
};

// Yellow on the chalkboard, white on the wood: the labels players could not read.
const Case CASES[] = {
    {"white on wood", {248, 247, 237}, {196, 140, 80}, false, 40, true},
    {"dark brown on wood", {60, 36, 16}, {196, 140, 80}, false, 40, false},
    {"yellow on the chalkboard", {250, 201, 51}, {52, 110, 80}, false, 40, true},
    {"yellow on the chalkboard, large", {250, 201, 51}, {52, 110, 80}, false, 80, false},
    {"yellow on the chalkboard, outlined", {250, 201, 51}, {52, 110, 80}, true, 40, false},
};

TEST(TextContrastTest, TextIsMeasuredAgainstThePixelsAroundItsStrokes) {
    for (const Case& c : CASES) {
        engine::Scene* scene = engine::Scene::create();
        engine::Node* screen = engine::Node::create();
        scene->addChild(screen);
        engine::Label* label = engine::Label::createWithTTF("READ", engine::Label::DEFAULT_FONT, c.fontSize);
        ASSERT_NE(label, nullptr);
        label->setColor(c.text);
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(40, 200);
        screen->addChild(label);

        LayoutCheck check(engine::Size(FRAME_W, FRAME_H));
        check.check(scene);
        const engine::Rect box = LayoutCheck::drawnBox(label, false);
        std::vector<uint32_t> without(size_t(FRAME_W) * FRAME_H, pixel(c.background));
        std::vector<uint32_t> with = without;
        // Strokes: bars 4 px wide every 12 px over the middle of the line, outlined 2 px around.
        const int top = FRAME_H - int(box.getMaxY());
        const int bottom = FRAME_H - int(box.getMinY());
        const int y0 = top + (bottom - top) / 5;
        const int y1 = bottom - (bottom - top) / 5;
        for (int x = int(box.getMinX()) + 4; x + 4 < int(box.getMaxX()); x += 12) {
            const int pad = c.outlined ? 2 : 0;
            for (int y = y0 - pad; y < y1 + pad; ++y) {
                for (int xx = x - pad; xx < x + 4 + pad; ++xx) {
                    const bool stroke = y >= y0 && y < y1 && xx >= x && xx < x + 4;
                    with[size_t(y) * FRAME_W + xx] = pixel(stroke ? c.text : Color3B(20, 30, 20));
                }
            }
        }
        const std::vector<LayoutProblem>& problems = check.checkContrast(with, without);
        const bool faint = std::any_of(problems.begin(), problems.end(),
                                       [](const LayoutProblem& p) { return p.rule == "faint text"; });
        EXPECT_EQ(faint, c.faint) << c.what << "\n" << LayoutCheck::describe(problems);
        // No frame loop runs here to let the scene and the check's font probes go.
        engine::AutoreleasePool::getInstance().clear();
    }
}

} // namespace
