/*
 * Builds a line of text from one label per char, measured and placed from left to right. setString
 * remakes all the letters, and getLetter finds them by child order.
 */
#include "ui/LetterBanner.h"

#include "engine/Label.h"

#include <algorithm>

using namespace engine;

LetterBanner* LetterBanner::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return makeAutoreleased<LetterBanner>(text, fontFile, fontSize);
}

bool LetterBanner::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Node::init())
        return false;
    // The font must be stored before setString, which makes the labels with it.
    mFontFile = fontFile;
    mFontSize = fontSize;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setString(text);
    return true;
}

void LetterBanner::setString(const std::string& text) {
    // Letters from an earlier text are removed, so pointers from getLetter end here.
    removeAllChildren();
    mText = text;
    // A blank measures as nothing in some faces; give it the width of a narrow letter.
    const float blankWidth = mFontSize * 0.3f;
    float x = 0;
    float height = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        Label* letter = Label::createWithTTF(std::string(1, text[i]), mFontFile, mFontSize);
        letter->setName("bannerLetter" + std::to_string(i));
        letter->setAnchorPoint(Vec2(0.5f, 0.5f));
        const Size size = letter->getContentSize();
        const float width = text[i] == ' ' ? std::max(size.width, blankWidth) : size.width;
        // The anchor is the middle, so widths of 20 and 30 give centres at 10 and 35.
        letter->setPositionX(x + width / 2);
        addChild(letter);
        x += width;
        height = std::max(height, size.height);
    }
    // The tallest letter is known only after the loop, so heights are set in a second pass.
    for (Node* letter : getChildren())
        letter->setPositionY(height / 2);
    setContentSize(Size(x, height));
}

Label* LetterBanner::getLetter(size_t index) const {
    const auto& letters = getChildren();
    // The cast relies on the banner having no children but its letters.
    return index < letters.size() ? static_cast<Label*>(letters[index]) : nullptr;
}
