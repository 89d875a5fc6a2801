/*
 * Shows a short banner that slides in at the top of the running scene, waits, fades and removes
 * itself. init builds the bar, the optional picture and the text in proportion to the visible
 * size; show then places the toast below those already on the scene and starts its actions. The
 * node name set in init is what show counts to find the free place.
 */
#include "ui/AchievementToast.h"

#include "ui/OverlayStyle.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr float WIDTH_SHARE = 0.86f;
constexpr float HEIGHT_SHARE = 0.065f;
constexpr float SLIDE_SECONDS = 0.3f;
constexpr float GAP_SHARE = 0.01f;
const Color4B BAR(37, 52, 96, 235);
const Color4B EDGE(255, 205, 64, 255);
} // namespace

AchievementToast* AchievementToast::create(const std::string& text, const std::string& picture) {
    return makeAutoreleased<AchievementToast>(text, picture);
}

bool AchievementToast::init(const std::string& text, const std::string& picture) {
    if (!Node::init())
        return false;
    setName(NODE_NAME);
    mText = text;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float k = OverlayStyle::fontScale();
    const Size size(visible.width * WIDTH_SHARE, visible.height * HEIGHT_SHARE);
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 1.0f));
    // Lets the fades run on the toast reach its bar, picture and text.
    setCascadeOpacityEnabled(true);

    // The bar is inset by this much on every side, leaving the edge colour visible as a frame; it
    // never gets thinner than 2.
    const float edge = std::max(4.0f * k, 2.0f);
    addChild(LayerColor::create(EDGE, size.width, size.height), 0, "toastEdge");
    LayerColor* bar = LayerColor::create(BAR, size.width - 2 * edge, size.height - 2 * edge);
    bar->setPosition(edge, edge);
    addChild(bar, 1, "toastBar");

    float textX = size.height * 0.3f;
    if (!picture.empty()) {
        Sprite* icon = Sprite::create(picture);
        const Size iconSize = icon->getContentSize();
        // Fits the longer side to 75% of the toast's height: at height 100, a 150 by 50 picture is
        // scaled by 0.5 to 75 by 25. The 1.0 prevents a division by zero for an empty picture.
        icon->setScale(size.height * 0.75f / std::max({iconSize.width, iconSize.height, 1.0f}));
        icon->setPosition(size.height * 0.6f, size.height / 2);
        addChild(icon, 2, "toastPicture");
        textX = size.height * 1.2f;
    }
    Label* label = OverlayStyle::label(text, OverlayStyle::TITLE_FONT, 40 * k, OverlayStyle::WHITE);
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    label->setPosition(textX, size.height / 2);
    addChild(label, 2, "toastText");
    return true;
}

bool AchievementToast::show() {
    Director* director = Director::getInstance();
    Scene* running = director->getRunningScene();
    if (!running)
        return false;
    // Counted before this toast is added, or it would count itself. A toast that is fading out
    // still holds its place until it is removed.
    int shown = 0;
    for (Node* child : running->getChildren()) {
        if (child->getName() == NODE_NAME)
            ++shown;
    }
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float step = getContentSize().height + visible.height * GAP_SHARE;
    // The anchor is the top edge. With a visible height of 1000 and origin 0, a toast is 65 high
    // and the step 75, so the tops lie at 990, 915, 840.
    const Vec2 shownAt(origin.x + visible.width / 2,
                       origin.y + visible.height * (1.0f - GAP_SHARE) - step * static_cast<float>(shown));
    setPosition(shownAt.x, shownAt.y + step);
    setOpacity(0);
    running->addChild(this, Z_ORDER);
    runAction(Sequence::create(
        Spawn::create(MoveTo::create(SLIDE_SECONDS, shownAt), FadeIn::create(SLIDE_SECONDS)),
        DelayTime::create(SHOWN_SECONDS), FadeOut::create(SLIDE_SECONDS), RemoveSelf::create()));
    return true;
}
