/*
 * Shows a button as up to three child pictures, one per state, of which one at most is visible.
 * Loading a picture, enabling or disabling, and a press change end in updateShownImage, which
 * picks the picture from the current flags, so no separate state has to be kept in step.
 */
#include "engine/Button.h"

#include "ui/WidgetImages.h"

namespace engine {

Button* Button::create() {
    return makeAutoreleased<Button>();
}

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage) {
    // The new button is handed to the autorelease pool only once its init succeeds; on failure the
    // reference held here is dropped and the caller gets nullptr.
    auto* button = new Button();
    if (button->initWithImages(normalImage, pressedImage, disabledImage)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

bool Button::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    // The pictures are children: fading the button fades what it shows.
    setCascadeOpacityEnabled(true);
    return true;
}

bool Button::initWithImages(const std::string& normalImage, const std::string& pressedImage,
                            const std::string& disabledImage) {
    if (!init())
        return false;
    loadTextureNormal(normalImage);
    loadTexturePressed(pressedImage);
    loadTextureDisabled(disabledImage);
    return true;
}

void Button::loadTextureNormal(const std::string& image) {
    mNormalName = image;
    setWidgetImage(this, mNormal, image, 0);
    fitToImage(this, mNormal);
    updateShownImage();
}

void Button::loadTexturePressed(const std::string& image) {
    mPressedName = image;
    setWidgetImage(this, mPressed, image, 0);
    // The fit is asked for with the normal picture, not the pressed one just loaded; the disabled
    // picture is treated the same way.
    fitToImage(this, mNormal);
    updateShownImage();
}

void Button::loadTextureDisabled(const std::string& image) {
    mDisabledName = image;
    setWidgetImage(this, mDisabled, image, 0);
    fitToImage(this, mNormal);
    updateShownImage();
}

const std::string& Button::getImageName() const {
    // Same precedence as updateShownImage: disabled, then pressed, then normal, a state without a
    // picture falling through.
    if (!isEnabled() && mDisabled)
        return mDisabledName;
    if (isHighlighted() && mPressed)
        return mPressedName;
    return mNormalName;
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    updateShownImage();
}

void Button::onPressStateChanged() {
    updateShownImage();
}

void Button::updateShownImage() {
    const bool disabled = !isEnabled() && mDisabled;
    const bool pressed = !disabled && isHighlighted() && mPressed;
    if (mNormal) {
        mNormal->setVisible(!disabled && !pressed);
        // Without a pressed picture a held button grows a little instead.
        const bool zoom = isHighlighted() && !mPressed && isEnabled();
        // Setting 1.0 otherwise is what undoes the growth on release; with mZoomScale at 0.1 a
        // held button is drawn at 1.1.
        mNormal->setScale(zoom ? 1.0f + mZoomScale : 1.0f);
    }
    if (mPressed)
        mPressed->setVisible(pressed);
    if (mDisabled)
        mDisabled->setVisible(disabled);
}

} // namespace engine
