#pragma once

#include "engine/Node.h"
#include "engine/Texture2D.h"

#include <string>

namespace engine {

// A picture. The node's colour tints it (multiplied), opacity fades it.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture2D* texture);
    bool init() override;
    // A missing file is logged once; the sprite then has no texture and draws nothing.
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture2D* texture);
    const char* getClassName() const override { return "Sprite"; }

    // Replaces the picture; content size and texture rect follow the new picture.
    bool setTexture(const std::string& fileName);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture.get(); }
    // The file name the sprite shows, as it was asked for ("tile.png"); "" when none.
    const std::string& getImageName() const { return mImageName; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return mTextureRect; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return mFlippedX; }
    bool isFlippedY() const { return mFlippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint8_t opacity) override;

protected:
    ~Sprite() override;

private:
    RefPtr<Texture2D> mTexture;
    std::string mImageName;
    Rect mTextureRect;
    bool mFlippedX = false;
    bool mFlippedY = false;
};

} // namespace engine
