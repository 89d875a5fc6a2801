/*
 * Draws a rectangle of a texture with the node's colour, opacity and flips. The ways to set a
 * picture all end in setTexture(Texture2D*), which resets the rectangle to the whole texture and,
 * through setTextureRect(), the content size too. A custom rectangle or size must therefore be set
 * after the texture.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"

namespace engine {

Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& fileName) {
    Sprite* sprite = create();
    sprite->initWithFile(fileName);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite::~Sprite() = default;

bool Sprite::initWithFile(const std::string& fileName) {
    // A missing picture still makes a sprite (the cache logged it): it draws nothing.
    setTexture(fileName);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance().addImage(fileName);
    setTexture(texture);
    // Stored last because the call above clears the name. It is kept even when the picture could
    // not be loaded and false is returned.
    mImageName = fileName;
    return texture != nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    mTexture = texture;
    mImageName.clear();
    const Size size = texture ? texture->getContentSize() : Size();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    mTextureRect = rect;
    setContentSize(rect.size);
    markDirty();
}

void Sprite::setFlippedX(bool flipped) {
    mFlippedX = flipped;
    markDirty();
}

void Sprite::setFlippedY(bool flipped) {
    mFlippedY = flipped;
    markDirty();
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) {
    if (!mTexture || opacity == 0) {
        return;
    }
    // The rectangle picks the source pixels and the content size the area they fill, so a size
    // changed after setTextureRect() stretches the picture.
    renderer.drawTexture(mTexture.get(), mTextureRect, getContentSize(), transform, getColor(), opacity,
                         mFlippedX, mFlippedY);
}

} // namespace engine
