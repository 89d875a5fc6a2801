/*
 * Turns design font sizes into sizes and scales that stay in proportion to the pictures and
 * readable on the current display. pictureRatio brings in the display's scale from ScreenLayout,
 * while lineHeight and capHeight measure fonts through probe labels; the remaining functions
 * combine these with the floor from floorHeight.
 */
#include "ui/TypeScale.h"

#include "ui/ScreenLayout.h"

#include "engine/Director.h"
#include "engine/Label.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace engine;

namespace {
// Pixels per 768x1024 design point of the 1080x1920 display's pictures.
constexpr float REFERENCE_DENSITY = 1080.0f / 768.0f;

// A little over the floor: glyphs are drawn at whole pixel sizes.
constexpr float FLOOR_MARGIN = 1.03f;

// In screen pixels: 1.03 * 1920 / 55 is about 36 on a screen 1920 high.
float floorHeight() {
    return FLOOR_MARGIN * TypeScale::MIN_TEXT_FRACTION * Director::getInstance()->getVisibleSize().height;
}
} // namespace

float TypeScale::pictureRatio() {
    return ScreenLayout::pictureScale() * ScreenLayout::displayDensity() / REFERENCE_DENSITY;
}

float TypeScale::factor() {
    return FONT_SCALE_AT_REFERENCE * pictureRatio();
}

float TypeScale::lineHeight(const std::string& fontFile, float size) {
    // Measured once per font and size.
    static std::map<std::pair<std::string, float>, float> lines;
    const auto key = std::make_pair(fontFile, size);
    auto line = lines.find(key);
    if (line == lines.end()) {
        const Label* probe = Label::createWithTTF("Ag", fontFile, size);
        // When no label can be made, the size itself stands in for the line height and is
        // remembered like a measured one.
        line = lines.emplace(key, probe ? probe->getTextSize().height : size).first;
    }
    return line->second;
}

float TypeScale::capHeight(const std::string& fontFile, float size) {
    static std::map<std::pair<std::string, float>, float> caps;
    const auto key = std::make_pair(fontFile, size);
    auto cap = caps.find(key);
    if (cap == caps.end()) {
        const Label* probe = Label::createWithTTF("H", fontFile, size);
        cap = caps.emplace(key, probe ? probe->getCapHeight() : 0.7f * size).first;
    }
    return cap->second;
}

// A label whose line measures 20 needs at least 36 / 20 = 1.8 where the floor is 36; a larger
// scale passes unchanged.
float TypeScale::readableScale(const Label* label, float scale) {
    if (!label)
        return scale;
    const float line = lineHeight(label->getFontFile(), label->getFontSize());
    return line > 0 ? std::max(scale, floorHeight() / line) : scale;
}

float TypeScale::readableSize(const std::string& fontFile, float size) {
    const float line = lineHeight(fontFile, size);
    // Takes line height to grow in step with size: size 24 with a line of 28 and a floor of 36
    // becomes about 30.9.
    return line > 0 && line < floorHeight() ? size * floorHeight() / line : size;
}

float TypeScale::sizeFor(const std::string& fontFile, float referencePixels, float drawnScale) {
    const float shown = readableSize(fontFile, referencePixels * pictureRatio());
    // The floor is applied before dividing, so it holds for what is seen: 36 shown through a
    // parent at 0.5 needs size 72.
    return drawnScale > 0 ? shown / drawnScale : shown;
}

float TypeScale::tileLetterScale(const Label* letter, float tileHeight) {
    if (!letter || tileHeight <= 0)
        return 1.0f;
    const float cap = capHeight(letter->getFontFile(), letter->getFontSize());
    // For a tile 100 high and capitals measuring 31, this gives 62 / 31 = 2.
    return cap > 0 ? TILE_LETTER_SHARE * tileHeight / cap : 1.0f;
}
