#pragma once

#include "engine/Types.h"

#include <string>

namespace engine {
class Label;
class LayerColor;
class Node;
} // namespace engine

// The look shared by the games service's own screens: the results card's paper, red header and
// ink, sized from the visible width.
class OverlayStyle {
public:
    static constexpr const char* TITLE_FONT = "norwester.ttf";
    static constexpr const char* TEXT_FONT = "Assets/EraserRegular.ttf";
    // What every panel and dialog dims the screen behind it with.
    static constexpr engine::Color4B BACKDROP{16, 22, 38, 165};
    static constexpr engine::Color4B PAPER{253, 251, 244, 255};
    static constexpr engine::Color4B HEADER_RED{229, 62, 58, 255};
    static constexpr engine::Color4B INK{52, 64, 104, 255};
    static constexpr engine::Color4B WHITE{255, 255, 255, 255};

    // Font sizes are given for a 1080-point-wide screen.
    static float fontScale();
    // A screen-sized dimmed backdrop for owner, which also gets the visible size and origin.
    static void coverScreen(engine::Node* owner);
    // A filled rectangle placed by its anchor point.
    static engine::LayerColor* rectangle(const engine::Color4B& colour, float width, float height);
    static engine::Label* label(const std::string& text, const char* font, float size,
                                const engine::Color4B& colour);
    // A flat button: a filled rectangle centred on centre with a white caption, child of parent.
    static engine::Node* button(engine::Node* parent, const std::string& text, const engine::Color4B& colour,
                                const engine::Size& size, const engine::Vec2& centre, const char* name,
                                float fontSize);
    // Whether a visible node's box holds the world point.
    static bool hits(const engine::Node* node, const engine::Vec2& worldPoint);
};
