#pragma once

#include "engine/Node.h"

namespace engine {

// Root of a screen; its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getClassName() const override { return "Scene"; }
};

} // namespace engine
