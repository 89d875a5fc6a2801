/*
 * Makes a CustomSprite for the layout loader, ignoring parent and reader.
 */
#include "CustomSpriteLoader.h"

#include "CustomSprite.h"

engine::Node* CustomSpriteLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return CustomSprite::create();
}
