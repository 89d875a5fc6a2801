#include "ui/OverlayStyle.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

using namespace engine;

namespace {
constexpr float DESIGN_WIDTH = 1080.0f;
}

float OverlayStyle::fontScale() {
    return Director::getInstance()->getVisibleSize().width / DESIGN_WIDTH;
}

void OverlayStyle::coverScreen(Node* owner) {
    const Size visible = Director::getInstance()->getVisibleSize();
    owner->setContentSize(visible);
    owner->setPosition(Director::getInstance()->getVisibleOrigin());
    owner->addChild(LayerColor::create(BACKDROP, visible.width, visible.height), 0, "overlayBackdrop");
}

LayerColor* OverlayStyle::rectangle(const Color4B& colour, float width, float height) {
    LayerColor* filled = LayerColor::create(colour, width, height);
    filled->setIgnoreAnchorPointForPosition(false);
    return filled;
}

Label* OverlayStyle::label(const std::string& text, const char* font, float size, const Color4B& colour) {
    Label* made = Label::createWithTTF(text, font, size);
    made->setTextColor(colour);
    return made;
}

bool OverlayStyle::hits(const Node* node, const Vec2& worldPoint) {
    if (!node || !node->isEffectivelyVisible() || !node->getParent())
        return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

Node* OverlayStyle::button(Node* parent, const std::string& text, const Color4B& colour, const Size& size,
                           const Vec2& centre, const char* name, float fontSize) {
    LayerColor* filled = rectangle(colour, size.width, size.height);
    filled->setAnchorPoint(Vec2(0.5f, 0.5f));
    filled->setPosition(centre);
    parent->addChild(filled, 1, name);
    Label* caption = label(text, TITLE_FONT, fontSize, WHITE);
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(size.width / 2, size.height / 2);
    filled->addChild(caption, 1, "buttonText");
    return filled;
}
