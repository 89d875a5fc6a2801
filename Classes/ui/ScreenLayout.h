#pragma once

#include "engine/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Label;
class MenuItem;
class Node;
class Scene;
} // namespace engine

// What the menu and results screens share to fit every display class and to change screens.
class ScreenLayout {
public:
    // Layout z-order at or below which a picture is the screen's background.
    static constexpr int BACKGROUND_Z = -10;
    static constexpr int NOTICE_Z = 1000;

    // The factors the start-up stored for this display (1 when never stored).
    static float scaleX();
    static float scaleY();
    static float fontScaleX();
    // The smaller of the two: a picture scaled by it keeps its shape and fits both ways.
    static float uniformScale();

    // Pictures keep their art's shape on every display: one factor both ways, the smaller of the
    // two (positions may still follow both). A picture the design drew across the whole width
    // takes scaleX, so it still spans it; one over the whole screen takes the larger factor and
    // still covers it. A null node is skipped.
    static float pictureScale();
    static void scalePicture(engine::Node* node, float designScaleX, float designScaleY);
    // A picture from the shared Assets/ folder (drawn for the 1080x1920 design) shown at the size
    // of this display's own pictures: 1 for a picture of the display's folder.
    static float densityFactor(const engine::Node* node);
    // Pixels per 768x1024 design point of this display's own pictures (1 for the ipad folder).
    static float displayDensity();
    static void scaleImage(engine::Node* node);
    static void scaleFont(engine::Node* node, float factor);
    // factor, or more where a line of the label's font would come out under the smallest size a
    // player can read (TypeScale's floor).
    static float readableScale(const engine::Label* label, float factor);
    // Every text label directly on root takes factor (raised to the readable floor).
    static void scaleLabelsIn(engine::Node* root, float factor);
    // Scales a background picture to cover the whole visible area (cropped, never stretched).
    static void coverScreen(engine::Node* node);
    // Sizes a picture to fit within fractions of the visible area, whatever the display class's
    // pictures, keeping its shape.
    static void fitToScreenFraction(engine::Node* node, float widthFraction, float heightFraction);
    // Every picture of a screen's tree takes its picture factor on top of its layout scale;
    // backgrounds cover the screen instead. Text is left alone.
    static void scaleImagesIn(engine::Node* root);

    // Null-safe show/hide; for menu items touches follow the visibility.
    static void show(engine::Node* node, bool shown);
    static void showItem(engine::MenuItem* item, bool shown);
    static bool isShown(const engine::Node* node);
    static void setText(engine::Label* label, const std::string& text);
    // Sets the text, then wraps it to the box's width and shrinks it (from startScale, by tenths)
    // until it fits the box, never under the readable floor; the box is in the label's parent's
    // space.
    static void fitTextToBox(engine::Label* label, const std::string& text, const engine::Size& box,
                             float startScale);
    // Where a node's position lies on the screen.
    static engine::Vec2 worldPosition(const engine::Node* node);

    // Logs, once per screen entry, each bound node the layout did not provide (the screen goes on
    // without it).
    using BoundNodes = std::vector<std::pair<std::string, const void*>>;
    static void logMissing(const char* screen, const BoundNodes& nodes);
    // A layout file that could not be read whole (damaged or missing: a broken install) is named in
    // the log and on the screen itself, which goes on with what could be read.
    static void reportDamagedLayout(engine::Node* screen, const std::string& file, const std::string& path,
                                    const std::vector<std::string>& errors);

    // The screens' hand-off: depth test on, then a one-second page turn (or none) into next.
    static void pageTurnTo(engine::Scene* next);
    static void replaceWithoutTransition(engine::Scene* next);
};
