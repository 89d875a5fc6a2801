#pragma once

#include "engine/NodeLoader.h"

// Makes the CustomSprite nodes of layout files.
class CustomSpriteLoader : public engine::NodeLoader {
public:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};
