/*
 * Gives the layout reader a blank CustomSprite, ignoring both arguments.
 */
#include "ui/CustomSpriteLoader.h"

#include "ui/CustomSprite.h"

engine::Node* CustomSpriteLoader::createNode(engine::Node* /*parent*/, engine::LayoutReader* /*reader*/) {
    return CustomSprite::create();
}
