/*
 * Shows a two-state box from separate background and cross pictures, stacked as child nodes. A
 * completed press flips mSelected through setSelected and then tells the callback, while a direct
 * setSelected call changes only the look. Changes of selection, enabling and press state end in
 * updateShownImages, which derives the visible pictures from the current flags.
 */
#include "engine/CheckBox.h"

#include "ui/WidgetImages.h"

namespace engine {

CheckBox* CheckBox::create() {
    return makeAutoreleased<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled) {
    auto* box = new CheckBox();
    if (box->initWithImages(background, backgroundSelected, cross, backgroundDisabled, crossDisabled)) {
        box->autorelease();
        return box;
    }
    box->release();
    return nullptr;
}

bool CheckBox::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

bool CheckBox::initWithImages(const std::string& background, const std::string& backgroundSelected,
                              const std::string& cross, const std::string& backgroundDisabled,
                              const std::string& crossDisabled) {
    if (!init())
        return false;
    loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    // Backgrounds get 0 and both crosses 1 as their last argument, so a cross lies over whichever
    // background is showing. The box is then fitted with the plain background.
    setWidgetImage(this, mBackground, background, 0);
    setWidgetImage(this, mBackgroundSelected, backgroundSelected, 0);
    setWidgetImage(this, mBackgroundDisabled, backgroundDisabled, 0);
    setWidgetImage(this, mCross, cross, 1);
    setWidgetImage(this, mCrossDisabled, crossDisabled, 1);
    fitToImage(this, mBackground);
    updateShownImages();
}

void CheckBox::setSelected(bool selected) {
    mSelected = selected;
    updateShownImages();
}

void CheckBox::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    updateShownImages();
}

void CheckBox::onPressStateChanged() {
    updateShownImages();
}

// The state is flipped before the callback runs, so a handler that asks the box sees the new
// value, matching the event it is given.
void CheckBox::releaseUpEvent() {
    setSelected(!mSelected);
    if (mCallback)
        mCallback(this, mSelected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::updateShownImages() {
    const bool disabled = !isEnabled();
    // Despite its name, mBackgroundSelected is the held-down look: it depends on the highlight,
    // not on mSelected.
    const bool pressed = !disabled && isHighlighted() && mBackgroundSelected;
    // Without a disabled background the plain one stays visible, so a disabled box does not
    // vanish.
    const bool disabledLook = disabled && mBackgroundDisabled;
    if (mBackground)
        mBackground->setVisible(!pressed && !disabledLook);
    if (mBackgroundSelected)
        mBackgroundSelected->setVisible(pressed);
    if (mBackgroundDisabled)
        mBackgroundDisabled->setVisible(disabledLook);
    // The crosses are chosen apart from the backgrounds: a selected, disabled box lacking a
    // disabled cross keeps the normal cross, even over a disabled background.
    const bool disabledCross = disabled && mCrossDisabled;
    if (mCross)
        mCross->setVisible(mSelected && !disabledCross);
    if (mCrossDisabled)
        mCrossDisabled->setVisible(mSelected && disabledCross);
}

} // namespace engine
