#pragma once

#include "engine/Node.h"

#include <cstdint>
#include <vector>

namespace engine {

// A burst of confetti thrown out from the node's position: pieces that fly, tumble, fall and
// fade, drawn as plain coloured rectangles. Each piece follows a fixed path drawn from the seed,
// so a run on the virtual clock shows the same frames every time. It plays once and then leaves
// its parent (also at once when the player acts: its action is skippable), so nothing is left
// that redraws.
class Burst : public Node {
public:
    struct Style {
        int pieces = 36;
        float duration = 1.2f; // seconds
        float speed = 700;     // points a second at the throw, for the fastest piece
        float direction = 90;  // degrees, counter-clockwise from +x (90: upwards)
        float spread = 360;    // degrees around direction
        float gravity = 1400;  // points a second squared, downwards
        Size pieceSize = Size(18, 10);
        std::vector<Color3B> colors; // empty: a bright mix
        uint32_t seed = 1;
    };

    static Burst* create(const Style& style);
    bool init(const Style& style);
    const char* getClassName() const override { return "Burst"; }

    // Throws the pieces; the burst removes itself when they are gone.
    void play();
    void setProgress(float progress); // 0..1 of the burst's time
    float getProgress() const { return mProgress; }
    const Style& getStyle() const { return mStyle; }
    size_t getPieceCount() const { return mPieces.size(); }
    // Where piece i is at the current progress (node space), and its opacity.
    Vec2 piecePosition(size_t i) const;
    uint8_t pieceOpacity(size_t i) const;

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

private:
    struct Piece {
        Vec2 velocity;
        float spin;    // degrees a second
        float flip;    // tumbles a second (the piece narrows and widens as it turns)
        float phase;   // radians, of the tumble and the flutter
        float flutter; // points of side-to-side drift
        Color3B color;
    };
    float seconds() const { return mProgress * mStyle.duration; }

    Style mStyle;
    std::vector<Piece> mPieces;
    float mProgress = 0;
};

} // namespace engine
