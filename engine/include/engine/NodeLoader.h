#pragma once

#include "engine/LayoutValue.h"

#include <string>

namespace engine {

class LayoutReader;
class Node;

// Makes the node of one class named in layout files. The reader applies the standard
// properties by the node's kind (a subclass of Sprite takes sprite properties, and so on).
class NodeLoader {
public:
    virtual ~NodeLoader() = default;
    // Autoreleased new node.
    virtual Node* createNode(Node* parent, LayoutReader* reader) = 0;
    // A custom property this loader understands; false leaves it to the owner.
    virtual bool onHandleCustomProperty(Node* /*node*/, const std::string& /*name*/,
                                        const LayoutValue& /*value*/) {
        return false;
    }
};

} // namespace engine
