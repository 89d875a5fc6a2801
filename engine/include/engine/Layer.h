#pragma once

#include "engine/Node.h"

namespace engine {

// A full-screen container (content size = visible size, anchor ignored).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getClassName() const override { return "Layer"; }
};

} // namespace engine
