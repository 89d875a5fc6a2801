/*
 * Makes a CustomLabel for the layout loader, ignoring parent and reader.
 */
#include "CustomLabelLoader.h"

#include "CustomLabel.h"

engine::Node* CustomLabelLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return CustomLabel::create();
}
