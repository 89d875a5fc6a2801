#pragma once

// Reads a screen's node tree as the renderer would draw it and reports what a player would see as
// broken: squashed pictures, nodes outside the frame, text on text, text hidden under a picture
// drawn above it, and text too small to read.

#include "engine/Types.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Sprite;
} // namespace engine

struct LayoutProblem {
    std::string rule;
    std::string node;
    std::string detail;
};

class LayoutCheck {
public:
    static constexpr float ASPECT_TOLERANCE = 0.02f;
    // Readable text is at least this fraction of the frame height (one line's box).
    static constexpr float MIN_TEXT_FRACTION = 1.0f / 70.0f;

    explicit LayoutCheck(const engine::Size& frame) : mFrame(frame) {}

    std::vector<LayoutProblem> check(engine::Node* root);
    // Where a node lies in frame pixels: its whole box, or for a picture only its visible pixels.
    static engine::Rect drawnBox(engine::Node* node, bool visiblePixels = true);
    static std::string describe(const std::vector<LayoutProblem>& problems);

private:
    struct Drawn {
        engine::Node* node;
        engine::Rect box; // world, what is actually drawn (opaque part of a picture, the text)
        bool isText;
        bool isBackground;
    };

    void collect(engine::Node* node, bool underScreenRoot, int depth);
    void checkPicture(engine::Sprite* sprite, const Drawn& drawn);
    void checkInside(const Drawn& drawn);
    void checkText(engine::Label* label, const Drawn& drawn);
    void checkTextPairs();
    void checkCovers();
    void checkStackedCopies();
    engine::Rect opaqueBox(engine::Sprite* sprite);
    float lineHeight(const engine::Label* label);
    void report(const std::string& rule, const engine::Node* node, const std::string& detail);

    engine::Size mFrame;
    std::vector<Drawn> mDrawn; // in drawing order
    std::vector<LayoutProblem> mProblems;
    // Kept across checks: a picture's file and a font's size measure the same every time.
    static std::map<std::string, engine::Rect> sOpaqueBoxes;
    static std::map<std::string, float> sLineHeights;
};
