/*
 * Creates sprites, blank or from a picture file, and gives their rectangle for hit tests.
 */
#include "ui/CustomSprite.h"

CustomSprite* CustomSprite::create() {
    return engine::makeAutoreleased<CustomSprite>();
}

CustomSprite* CustomSprite::create(const std::string& fileName) {
    CustomSprite* sprite = create();
    if (sprite)
        sprite->initWithFile(fileName);
    return sprite;
}

// Measures the texture rectangle, not the content size, and ignores the anchor point.
engine::Rect CustomSprite::getRect() const {
    const engine::Size& texture = getTextureRect().size;
    const float width = texture.width * getScaleX();
    const float height = texture.height * getScaleY();
    return engine::Rect(getPositionX() - width / 2, getPositionY() - height / 2, width, height);
}
