#pragma once

#include <string>

namespace engine {
class Label;
} // namespace engine

// The one type scale of the game. Font sizes, in layouts and in code, are points shown at
// FONT_SCALE_AT_REFERENCE pixels a point on the 1080x1920 display; on every other display a point
// grows and shrinks with the pictures, so text keeps its proportion to the art it sits on. No line
// of text comes out under a fifty-fifth of the screen's height, fitting included.
class TypeScale {
public:
    static constexpr float MIN_TEXT_FRACTION = 1.0f / 55.0f;
    // Pixels a point on the 1080x1920 display (its height over 1024, as the start-up stores).
    static constexpr float FONT_SCALE_AT_REFERENCE = 1920.0f / 1024.0f;
    // A tile's letter: its capitals this share of the tile's height.
    static constexpr float TILE_LETTER_SHARE = 0.62f;

    // The pictures' scale on this display against the 1080x1920 display's (1 there).
    static float pictureRatio();
    // Pixels a point for text on this display.
    static float factor();
    // scale, or more where a line of the label's font would come out under the floor.
    static float readableScale(const engine::Label* label, float scale);
    // size (points), or more where a line of the font at that size would be under the floor.
    static float readableSize(const std::string& fontFile, float size);
    // The font size for a label drawn at drawnScale (its parents' scale on screen) that shows as
    // referencePixels did on the 1080x1920 display: in proportion, never under the floor.
    static float sizeFor(const std::string& fontFile, float referencePixels, float drawnScale = 1.0f);
    // The scale a tile's letter is shown at (in screen pixels a point) for a tile shown
    // tileHeight pixels high: its capitals take TILE_LETTER_SHARE of it.
    static float tileLetterScale(const engine::Label* letter, float tileHeight);
    // One line of the font at size, and the height of its capitals, in points.
    static float lineHeight(const std::string& fontFile, float size);
    static float capHeight(const std::string& fontFile, float size);
};
