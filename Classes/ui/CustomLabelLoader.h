#pragma once

#include "engine/NodeLoader.h"

// Makes the CustomLabel nodes of layout files.
class CustomLabelLoader : public engine::NodeLoader {
public:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};
