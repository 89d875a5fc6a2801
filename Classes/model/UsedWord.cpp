/*
 * Reads a layout label's state for one found-word slot; without a label it answers invisible,
 * empty text and an empty rectangle.
 */
#include "model/UsedWord.h"

#include "model/Letter.h"

void UsedWord::addLabel(engine::Label* label) {
    mLabel = label;
    if (mLabel != nullptr) {
        mLabel->setTextColor(engine::Color4B(TileColor::DARK_GREY, 255));
    }
}

bool UsedWord::isVisible() const {
    return mLabel != nullptr && mLabel->isVisible();
}

std::string UsedWord::getString() const {
    return mLabel != nullptr ? mLabel->getString() : std::string();
}

engine::Rect UsedWord::getRect() const {
    if (mLabel == nullptr) {
        return {};
    }
    const engine::Size content = mLabel->getContentSize();
    const float width = content.width * mLabel->getScaleX();
    const float height = content.height * mLabel->getScaleY();
    // Taken as the middle of the label, which holds for an anchor of (0.5, 0.5): a label 100 wide
    // at x 200 starts at 150.
    const engine::Vec2 centre = mLabel->getPosition();
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}
