/*
 * Builds labels and works out three rectangles for hit tests. getRect2 follows the anchor point,
 * getRect3 carries that result into world space, and getRect ignores the anchor.
 */
#include "ui/CustomLabel.h"

#include <algorithm>
#include <cmath>

CustomLabel* CustomLabel::create() {
    return engine::makeAutoreleased<CustomLabel>();
}

CustomLabel* CustomLabel::create(const std::string& text, const std::string& fontFile, float fontSize) {
    CustomLabel* label = create();
    if (label) {
        label->setFontFile(fontFile);
        label->setFontSize(fontSize);
        label->setString(text);
    }
    return label;
}

// Treats the position as the centre whatever the anchor: 40 by 20 at (100, 50) gives an origin of
// (80, 40). With anchor (0, 0.5), getRect2 gives (100, 40).
engine::Rect CustomLabel::getRect() const {
    const float width = getContentSize().width * getScaleX();
    const float height = getContentSize().height * getScaleY();
    return engine::Rect(getPositionX() - width / 2, getPositionY() - height / 2, width, height);
}

engine::Rect CustomLabel::getRect2() const {
    const float width = getContentSize().width * getScaleX();
    const float height = getContentSize().height * getScaleY();
    const engine::Vec2& anchor = getAnchorPoint();
    return engine::Rect(getPositionX() - width * anchor.x, getPositionY() - height * anchor.y, width, height);
}

engine::Rect CustomLabel::getRect3() const {
    const engine::Rect local = getRect2();
    const engine::Node* parent = getParent();
    // Without a parent there is nothing to convert through.
    if (!parent)
        return local;
    const engine::Vec2 a = parent->convertToWorldSpace(local.origin);
    const engine::Vec2 b = parent->convertToWorldSpace(engine::Vec2(local.getMaxX(), local.getMaxY()));
    // An ancestor with a negative scale swaps the corners, so min and abs keep the size positive.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
