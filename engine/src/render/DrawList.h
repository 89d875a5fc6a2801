#pragma once

#include "engine/Texture2D.h"
#include "engine/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// A box of output pixels, origin top left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool isEmpty() const { return w <= 0 || h <= 0; }
    long area() const { return isEmpty() ? 0 : long(w) * long(h); }
    bool intersects(const PixelRect& o) const;
    bool contains(const PixelRect& o) const;
    PixelRect intersection(const PixelRect& o) const;
    PixelRect unionWith(const PixelRect& o) const;
    bool operator==(const PixelRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// One draw of a frame, in output pixels: a picture (texture set) or a filled box.
struct DrawCommand {
    RefPtr<Texture2D> texture;
    uint64_t textureSerial = 0;
    Rect source;
    float xs[4] = {};
    float ys[4] = {};
    Color4B color; // tint and opacity of a picture, or the fill colour
    bool flipX = false;
    bool flipY = false;
    bool axisAligned = true;
    bool clipped = false;
    PixelRect clip;
    PixelRect bounds; // every pixel it may change
    PixelRect cover;  // pixels it surely paints opaque (empty unless opaque)

    // Same pixels when drawn over the same background.
    bool drawsSameAs(const DrawCommand& o) const;
    size_t hash() const;
};

// The draws of one frame in order, and what changed against the frame before it.
class DrawList {
public:
    void clear() { mCommands.clear(); }
    void add(DrawCommand command) { mCommands.push_back(std::move(command)); }
    const std::vector<DrawCommand>& commands() const { return mCommands; }
    size_t size() const { return mCommands.size(); }
    void swap(DrawList& other) { mCommands.swap(other.mCommands); }

    // The output pixels that may differ between before and after (both drawn over the same
    // clear colour), as a few disjoint-ish boxes inside frame; empty when nothing changed.
    static std::vector<PixelRect> changedRegion(const DrawList& before, const DrawList& after,
                                                const PixelRect& frame);

private:
    std::vector<DrawCommand> mCommands;
};

// Merges boxes that overlap or lie close into at most maxRects boxes; one box covering frame
// when they add up to most of it.
std::vector<PixelRect> mergeRegion(std::vector<PixelRect> boxes, const PixelRect& frame, size_t maxRects);

} // namespace engine::detail
