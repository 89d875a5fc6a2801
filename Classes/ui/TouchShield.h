#pragma once

#include "engine/Types.h"

#include <functional>

namespace engine {
class Node;
}

// Makes a node modal: every touch that begins while blocks(point) is true is claimed and
// swallowed before any node drawn under it hears it. The node's own children are drawn above it
// and so still hear their touches first; anything else the panel needs (a close button of the
// layout) is let through by blocks.
class TouchShield {
public:
    using Blocks = std::function<bool(const engine::Vec2& worldPoint)>;

    // The shield lives as long as owner: its listener goes with the node.
    static void attach(engine::Node* owner, Blocks blocks);
    // Whether point lies on node while it is shown (and, for a menu item, enabled).
    static bool isOn(const engine::Node* node, const engine::Vec2& worldPoint);
};
