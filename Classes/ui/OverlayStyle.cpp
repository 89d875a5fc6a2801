#include "ui/OverlayStyle.h"

#include "ui/TypeScale.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr float DESIGN_WIDTH = 1080.0f;
// Where the sheet lies in a card picture (the rest is its shadow and tape), in points of the art;
// its height follows from the card's shape.
constexpr float CARD_ART_WIDTH = 624.0f;
constexpr float CARD_SIDE = 12.0f;
constexpr float CARD_BOTTOM = 24.0f;
// The caption's middle on a sticker button: the face sits above its lip.
constexpr float CAPTION_Y = 0.55f;
// The caption fills no more of the face than this.
constexpr float CAPTION_WIDTH = 0.82f;

const char* stickerPicture(OverlayStyle::Sticker colour) {
    switch (colour) {
    case OverlayStyle::Sticker::GREEN:
        return "btn_plain_green.png";
    case OverlayStyle::Sticker::RED:
        return "btn_plain_red.png";
    case OverlayStyle::Sticker::BLUE:
        break;
    }
    return "btn_plain_blue.png";
}

// The lip's colour, under the caption as its shadow, as on the lettered buttons.
Color4B stickerShade(OverlayStyle::Sticker colour) {
    switch (colour) {
    case OverlayStyle::Sticker::GREEN:
        return Color4B(30, 82, 26, 255);
    case OverlayStyle::Sticker::RED:
        return Color4B(125, 26, 21, 255);
    case OverlayStyle::Sticker::BLUE:
        break;
    }
    return Color4B(23, 70, 111, 255);
}
} // namespace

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
    // Sized from the width, so on a tall phone the height's reading floor may be the larger.
    Label* made = Label::createWithTTF(text, font, TypeScale::readableSize(font, size));
    made->setTextColor(colour);
    return made;
}

bool OverlayStyle::hits(const Node* node, const Vec2& worldPoint) {
    if (!node || !node->isEffectivelyVisible() || !node->getParent())
        return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(worldPoint));
}

Node* OverlayStyle::card(const CardArt& art, const Size& box, const Vec2& centre) {
    // The sheet keeps the art's shape inside box.
    const float width = std::min(box.width, box.height / art.shape);
    Node* sheet = Node::create();
    sheet->setContentSize(Size(width, width * art.shape));
    sheet->setAnchorPoint(Vec2(0.5f, 0.5f));
    sheet->setPosition(centre);
    Sprite* paper = Sprite::create(art.picture);
    if (paper && paper->getContentSize().width > 0) {
        const Size picture = paper->getContentSize();
        const float scale = picture.width / CARD_ART_WIDTH; // pixels of this folder per point of art
        const float sheetWidth = (CARD_ART_WIDTH - 2 * CARD_SIDE) * scale;
        const float fit = width / sheetWidth;
        paper->setName("cardPaper");
        paper->setAnchorPoint(Vec2(0.0f, 0.0f));
        paper->setScale(fit);
        paper->setPosition(-CARD_SIDE * scale * fit, -CARD_BOTTOM * scale * fit);
        sheet->addChild(paper, 0);
    }
    return sheet;
}

Node* OverlayStyle::button(Node* parent, const std::string& text, Sticker colour, const Size& size,
                           const Vec2& centre, const char* name, float fontSize) {
    Sprite* face = Sprite::create(stickerPicture(colour));
    Node* button = face ? static_cast<Node*>(face) : Node::create();
    const Size art = face ? face->getContentSize() : size;
    const float fit =
        art.width > 0 && art.height > 0 ? std::min(size.width / art.width, size.height / art.height) : 1;
    button->setContentSize(art);
    button->setScale(fit);
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    parent->addChild(button, 1, name);
    Label* caption = label(text, TITLE_FONT, fontSize / fit, WHITE);
    caption->enableShadow(stickerShade(colour), Size(0, -0.04f * art.height));
    caption->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption->setPosition(art.width / 2, art.height * CAPTION_Y);
    const float room = CAPTION_WIDTH * art.width;
    if (caption->getContentSize().width > room)
        caption->setScale(room / caption->getContentSize().width);
    button->addChild(caption, 1, "buttonText");
    return button;
}
