#pragma once

#include "engine/Sprite.h"
#include "engine/Widget.h"

#include <string>

namespace engine {

// Picture button: normal, pressed (while held) and disabled pictures. Touch is on from creation.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    bool init() override;
    bool initWithImages(const std::string& normalImage, const std::string& pressedImage,
                        const std::string& disabledImage);
    const char* getClassName() const override { return "Button"; }
    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image);
    void loadTextureDisabled(const std::string& image);
    // The picture shown now, as asked for (dump "image").
    const std::string& getImageName() const;
    void setEnabled(bool enabled) override;
    // Extra scale while pressed (zoom), 0 for none.
    void setZoomScale(float scale) { mZoomScale = scale; }

protected:
    void onPressStateChanged() override;

private:
    void updateShownImage();
    Sprite* mNormal = nullptr; // children
    Sprite* mPressed = nullptr;
    Sprite* mDisabled = nullptr;
    std::string mNormalName, mPressedName, mDisabledName;
    float mZoomScale = 0.1f;
};

} // namespace engine
