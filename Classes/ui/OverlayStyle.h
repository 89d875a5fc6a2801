#pragma once

#include "engine/Types.h"

#include <string>

namespace engine {
class Label;
class LayerColor;
class Node;
} // namespace engine

// The look shared by the panels laid over a screen (the versus dashboard, the definitions, the games
// service's own screens): a sheet of paper with a red header band, ink, and glossy sticker buttons,
// sized from the visible width.
class OverlayStyle {
public:
    enum class Sticker { BLUE, GREEN, RED };
    // The paper cards: their shape (height to width) and the share of their height the header takes.
    struct CardArt {
        const char* picture;
        float shape;
        float headerShare;
    };
    static constexpr CardArt WIDE_CARD{"card_wide.png", 480.0f / 600.0f, 72.0f / 480.0f};
    static constexpr CardArt TALL_CARD{"card_tall.png", 660.0f / 600.0f, 86.0f / 660.0f};
    static constexpr CardArt LIST_CARD{"card_list.png", 1000.0f / 600.0f, 85.0f / 1000.0f};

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
    // A paper card as large as fits box, keeping its art's shape: a node the size of the sheet
    // (its picture, with its shadow, is the node's first child), placed by its centre. Content is
    // laid out in the node's space; the header band is the top headerShare of it.
    static engine::Node* card(const CardArt& art, const engine::Size& box, const engine::Vec2& centre);
    // A sticker button as large as fits size, centred on centre, with a white caption (its child
    // "buttonText"), child of parent.
    static engine::Node* button(engine::Node* parent, const std::string& text, Sticker colour,
                                const engine::Size& size, const engine::Vec2& centre, const char* name,
                                float fontSize);
    // Whether a visible node's box holds the world point.
    static bool hits(const engine::Node* node, const engine::Vec2& worldPoint);
};
