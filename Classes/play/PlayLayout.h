#pragma once

#include "play/PlayNodes.h"

#include "engine/Types.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Label;
class Node;
} // namespace engine

// The play screen's layout: which named nodes of its file the screen binds (and checks for their
// kind), and how texts and pictures are scaled to the display class.
class PlayLayout {
public:
    // Fractions of the letter box's width where the letters of an n-letter word stand.
    static const std::array<std::vector<float>, 8> LETTER_BOX_FRACTIONS;

    explicit PlayLayout(PlayNodes& nodes);
    PlayLayout(const PlayLayout&) = delete;
    PlayLayout& operator=(const PlayLayout&) = delete;

    // A node the file names: false when the screen does not bind that name or the node is of the
    // wrong kind (logged, the member stays empty).
    bool assign(const char* name, engine::Node* node);
    // Logs every bound name the file did not hold.
    void reportMissingNodes() const;
    // A bound node by its layout name; nullptr when the file had none.
    engine::Node* node(const std::string& name) const;
    std::vector<engine::Node*> boundNodes() const;

    // The display factors of the start-up ("scaleX", "scaleY", "fontScaleX").
    void readDisplayFactors();
    float scaleX() const { return mScaleX; }
    float scaleY() const { return mScaleY; }
    // The display class's font scale on every bound label of screen.
    void resizeFonts(const engine::Node* screen);
    void resizeImages(engine::Node* screen);
    // Solo play: the stars and apples move from the board into the header's free slot.
    void placeWalletInHeader(engine::Node* screen);
    // Whether point lies in rect, scaled by the display factors and placed at origin by anchor.
    bool isPointInside(const engine::Vec2& point, const engine::Vec2& origin, const engine::Rect& rect,
                       const engine::Vec2& anchor) const;
    static void scaleTextToBox(const engine::Size& box, engine::Label* label, float startScale);
    // The device's display class (0 to 12).
    static int fontScaleClass();

private:
    struct Binding {
        std::string name;
        std::function<bool(engine::Node*)> assign; // false: the node is of the wrong kind
        engine::Node* node = nullptr;
    };
    void buildBindings();
    // Tile letters take a fixed share of their tile's height, whatever the display class.
    void resizeTileLetters();
    // The power-up counts' badges and numbers, one size for all.
    void resizeCountBadges();
    // The header's captions and values inside their slots' rows.
    void fitHeaderLabels();
    void resizePrices();
    void composeBoard(engine::Node* screen);
    void placeConfirmButton();
    void fitLockerPanel();
    // Where the board lies between the header's foot and the tray's top, on the screen.
    float boardTop() const;
    float boardBottom() const;

    PlayNodes& mNodes;
    std::vector<Binding> mBindings;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mFontScaleX = 1.0f;
    float mTileHeight = 0.0f;                                          // a letter tile on screen
    std::vector<std::pair<engine::Node*, engine::Vec2>> mDesignScales; // children of the screen
    std::vector<std::pair<engine::Node*, float>>
        mDesignHeights; // the board's nodes, fractions of their parent
};
