#include "DrawList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace engine::detail {

bool PixelRect::intersects(const PixelRect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

bool PixelRect::contains(const PixelRect& o) const {
    return !isEmpty() && x <= o.x && y <= o.y && x + w >= o.x + o.w && y + h >= o.y + o.h;
}

PixelRect PixelRect::intersection(const PixelRect& o) const {
    const int left = std::max(x, o.x), top = std::max(y, o.y);
    const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
    return right > left && bottom > top ? PixelRect{left, top, right - left, bottom - top} : PixelRect{};
}

PixelRect PixelRect::unionWith(const PixelRect& o) const {
    if (isEmpty()) {
        return o;
    }
    if (o.isEmpty()) {
        return *this;
    }
    const int left = std::min(x, o.x), top = std::min(y, o.y);
    const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
    return {left, top, right - left, bottom - top};
}

bool DrawCommand::drawsSameAs(const DrawCommand& o) const {
    return textureSerial == o.textureSerial && source == o.source && std::memcmp(xs, o.xs, sizeof xs) == 0 &&
           std::memcmp(ys, o.ys, sizeof ys) == 0 && color == o.color && flipX == o.flipX &&
           flipY == o.flipY && clipped == o.clipped && (!clipped || clip == o.clip);
}

size_t DrawCommand::hash() const {
    size_t h = std::hash<uint64_t>()(textureSerial);
    auto mix = [&h](size_t value) { h ^= value + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (int i = 0; i < 4; ++i) {
        mix(std::hash<float>()(xs[i]));
        mix(std::hash<float>()(ys[i]));
    }
    mix(size_t(color.r) | size_t(color.g) << 8 | size_t(color.b) << 16 | size_t(color.a) << 24);
    return h;
}

std::vector<PixelRect> DrawList::changedRegion(const DrawList& before, const DrawList& after,
                                               const PixelRect& frame) {
    // Each draw of the new frame takes an identical draw of the old one, if any. A pixel keeps its
    // value when every draw touching it, old and new, found its twin and the twins kept their order.
    std::unordered_multimap<size_t, size_t> unmatched;
    unmatched.reserve(before.mCommands.size());
    for (size_t i = 0; i < before.mCommands.size(); ++i) {
        unmatched.emplace(before.mCommands[i].hash(), i);
    }
    std::vector<bool> oldMatched(before.mCommands.size(), false);
    // A change, and how deep it lies: the index of the new draw, or of the old one when it is gone.
    struct Change {
        PixelRect box;
        size_t newIndex;
        size_t oldIndex;
    };
    std::vector<Change> changes;
    // Draws found in both frames in their order, opaque: (new index, old index) of each.
    std::vector<std::pair<size_t, size_t>> covers;
    long highestOld = -1;
    const size_t NONE = size_t(-1);
    for (size_t n = 0; n < after.mCommands.size(); ++n) {
        const DrawCommand& command = after.mCommands[n];
        long twin = -1;
        auto [first, last] = unmatched.equal_range(command.hash());
        for (auto it = first; it != last; ++it) {
            if (before.mCommands[it->second].drawsSameAs(command)) {
                twin = long(it->second);
                unmatched.erase(it);
                break;
            }
        }
        if (twin < 0) {
            changes.push_back({command.bounds, n, NONE});
            continue;
        }
        oldMatched[size_t(twin)] = true;
        if (twin < highestOld) {
            // Drawn in a different order relative to an earlier draw.
            changes.push_back({command.bounds, n, NONE});
        } else if (!command.cover.isEmpty()) {
            covers.emplace_back(n, size_t(twin));
        }
        highestOld = std::max(highestOld, twin);
    }
    for (size_t i = 0; i < before.mCommands.size(); ++i) {
        if (!oldMatched[i]) {
            changes.push_back({before.mCommands[i].bounds, NONE, i});
        }
    }
    // A change wholly under an opaque draw that stands above it, unchanged, in both frames shows
    // in neither (a fade under a pause panel): nothing to paint. What lies above that cover and
    // changed is a change of its own.
    const auto hidden = [&](const Change& change) {
        return std::any_of(covers.begin(), covers.end(), [&](const std::pair<size_t, size_t>& cover) {
            const bool above =
                change.newIndex != NONE ? cover.first > change.newIndex : cover.second > change.oldIndex;
            return above && after.mCommands[cover.first].cover.contains(change.box);
        });
    };
    std::vector<PixelRect> changed;
    for (const Change& change : changes) {
        const PixelRect box = change.box.intersection(frame);
        if (!box.isEmpty() && !hidden(Change{box, change.newIndex, change.oldIndex})) {
            changed.push_back(box);
        }
    }
    return mergeRegion(std::move(changed), frame, 8);
}

std::vector<PixelRect> mergeRegion(std::vector<PixelRect> boxes, const PixelRect& frame, size_t maxRects) {
    // Joining two boxes is worth it when their union wastes little more than a strip of pixels.
    constexpr long SLACK = 64 * 64;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const PixelRect joined = boxes[i].unionWith(boxes[j]);
                if (joined.area() <= boxes[i].area() + boxes[j].area() + SLACK || boxes.size() > maxRects) {
                    boxes[i] = joined;
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    long total = 0;
    for (const PixelRect& box : boxes) {
        total += box.area();
    }
    if (!boxes.empty() && total * 10 > frame.area() * 7) {
        return {frame};
    }
    return boxes;
}

} // namespace engine::detail
