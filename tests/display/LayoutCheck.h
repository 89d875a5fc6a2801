#pragma once

// Reads a screen's node tree as the renderer would draw it and reports what a player would see as
// broken: squashed pictures, nodes outside the frame, text on text, text hidden under a picture
// drawn above it, and text too small to read; from the rendered frame, text too faint against what
// is drawn behind it; buttons that straddle the edge of a picture under them. Text on an overlay in flight (a banner, a bonus) is judged where it lands.

#include "engine/Types.h"

#include <cstdint>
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
    // Readable text is at least this fraction of the frame height (one line's box, as drawn).
    static constexpr float MIN_TEXT_FRACTION = 1.0f / 55.0f;
    // Text whose line is at least this fraction of the frame height reads at a lower contrast.
    static constexpr float LARGE_TEXT_FRACTION = 1.0f / 25.0f;
    static constexpr float MIN_CONTRAST = 4.5f;
    static constexpr float MIN_LARGE_TEXT_CONTRAST = 3.0f;

    explicit LayoutCheck(const engine::Size& frame) : mFrame(frame) {}

    std::vector<LayoutProblem> check(engine::Node* root);
    // Where a node lies in frame pixels: its whole box, or for a picture only its visible pixels.
    static engine::Rect drawnBox(engine::Node* node, bool visiblePixels = true);
    static std::string describe(const std::vector<LayoutProblem>& problems);

    // After check(): the labels it saw drawn, for a caller that renders the frame without them.
    std::vector<engine::Node*> drawnLabels() const;
    // After check(): each label's strokes against the pixels around them, from the frame rendered
    // with the labels and without them (RGBA bytes, rows from the top, the frame's size). Adds to
    // what check() found and returns it all.
    const std::vector<LayoutProblem>& checkContrast(const std::vector<uint32_t>& withText,
                                                    const std::vector<uint32_t>& withoutText);
    // From checkContrast: where a label's strokes lie, in frame pixels with the origin at the
    // bottom left (empty when it drew nothing visible or was not measured).
    engine::Rect inkBox(const engine::Node* label) const;
    // WCAG contrast ratio of two sRGB colours.
    static float contrastRatio(const engine::Color3B& a, const engine::Color3B& b);

private:
    struct Drawn {
        engine::Node* node;
        engine::Rect box; // world, what is actually drawn (opaque part of a picture, the text)
        bool isText;
        bool isBackground;
        float lineHeight = 0; // text: one line as drawn, in frame pixels
    };

    void collect(engine::Node* node, bool underScreenRoot, int depth);
    void checkPicture(engine::Sprite* sprite, const Drawn& drawn);
    void checkInside(const Drawn& drawn);
    void checkText(engine::Label* label, const Drawn& drawn);
    void checkTextPairs();
    void checkCovers();
    void checkStackedCopies();
    void checkControlEdges();
    bool liesUnderPanel(size_t under, size_t face) const;
    bool isUnderOverlay(size_t index) const;
    bool isDrawnOver(size_t index) const;
    void measureContrast(const Drawn& text, const std::vector<uint32_t>& withText,
                         const std::vector<uint32_t>& withoutText);
    engine::Rect opaqueBox(engine::Sprite* sprite);
    float lineHeight(const engine::Label* label);
    void report(const std::string& rule, const engine::Node* node, const std::string& detail);

    engine::Size mFrame;
    std::vector<Drawn> mDrawn; // in drawing order
    std::vector<LayoutProblem> mProblems;
    std::map<const engine::Node*, engine::Rect> mInk;
    // Kept across checks: a picture's file and a font's size measure the same every time.
    static std::map<std::string, engine::Rect> sOpaqueBoxes;
    static std::map<std::string, float> sLineHeights;
};
