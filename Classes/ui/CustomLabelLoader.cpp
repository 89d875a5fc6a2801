/*
 * Gives the layout reader a blank CustomLabel, ignoring both arguments.
 */
#include "ui/CustomLabelLoader.h"

#include "ui/CustomLabel.h"

engine::Node* CustomLabelLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return CustomLabel::create();
}
