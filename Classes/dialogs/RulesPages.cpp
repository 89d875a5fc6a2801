#include "dialogs/RulesPages.h"

#include "app/MusicManager.h"
#include "ui/ScreenLayout.h"
#include "ui/TouchShield.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

using namespace engine;

const std::array<const char*, RulesPages::NUM_PAGES> RulesPages::g_helpImages = {
    "Assets/rules.png", "Assets/rules2.png", "Assets/rules3.png"};

namespace {
// The page fills the panel between the header's MAIN MENU (above 0.78) and the panel's buttons
// (below 0.31), as large as it fits keeping its shape; the arrows sit on its lower corners.
constexpr float PAGE_Y = 0.545f;
constexpr float PAGE_HEIGHT = 0.46f;
constexpr float PAGE_WIDTH = 0.86f;
// The arrows' middles, in shares of the arrow, inside the page's corners.
constexpr float ARROW_INSET = 0.2f;
constexpr const char* LEFT_ARROW = "arrow_left.png";
constexpr const char* RIGHT_ARROW = "arrow_right.png";
} // namespace

std::vector<std::string> RulesPages::pictureNames() {
    return {g_helpImages[0], LEFT_ARROW, RIGHT_ARROW};
}

RulesPages::RulesPages() = default;

RulesPages::~RulesPages() = default;

void RulesPages::attach(Node* screen, int z) {
    if (!screen || mPageImage)
        return;
    mPageImage = Sprite::create(g_helpImages[0]);
    mLeft = Button::create(LEFT_ARROW);
    mRight = Button::create(RIGHT_ARROW);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    auto place = [&](Node* node, float fx, float fy) {
        node->setPosition(screen->convertToNodeSpace(origin + Vec2(visible.width * fx, visible.height * fy)));
        node->setVisible(false);
        node->setOverlay(true); // a panel over the pause veil: what it covers is meant to be covered
        screen->addChild(node, z);
    };
    if (mPageImage) {
        mPageImage->setName(PAGE_NAME);
        place(mPageImage.get(), 0.5f, PAGE_Y);
        const Size size = mPageImage->getContentSize();
        if (size.width > 0 && size.height > 0)
            mPageImage->setScale(std::min(PAGE_WIDTH * visible.width / size.width,
                                          PAGE_HEIGHT * visible.height / size.height));
        // The card is opaque: what lies under it (the pause panel's buttons) takes no touch through it.
        Sprite* page = mPageImage.get();
        TouchShield::attach(page, [page](const Vec2& point) { return TouchShield::isOn(page, point); });
    }
    // The page's shown box in fractions of the visible area, for the arrows on its corners.
    float pageLeft = 0.5f - PAGE_WIDTH / 2;
    float pageBottom = PAGE_Y - PAGE_HEIGHT / 2;
    if (mPageImage && visible.width > 0 && visible.height > 0) {
        const Size shown(mPageImage->getContentSize().width * mPageImage->getScaleX(),
                         mPageImage->getContentSize().height * mPageImage->getScaleY());
        pageLeft = 0.5f - shown.width / 2 / visible.width;
        pageBottom = PAGE_Y - shown.height / 2 / visible.height;
    }
    const auto arrowPlace = [&](const Button* arrow, bool left) {
        const Size size = arrow->getContentSize();
        const float dx = ARROW_INSET * size.width * arrow->getScaleX() / visible.width;
        const float dy = (0.5f + ARROW_INSET) * size.height * arrow->getScaleY() / visible.height;
        return Vec2(left ? pageLeft + dx : 1.0f - pageLeft - dx, pageBottom + dy);
    };
    if (mLeft) {
        mLeft->setName(LEFT_NAME);
        mLeft->setScale(ScreenLayout::scaleX());
        const Vec2 at = arrowPlace(mLeft.get(), true);
        place(mLeft.get(), at.x, at.y);
        mLeft->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                turnLeft();
        });
    }
    if (mRight) {
        mRight->setName(RIGHT_NAME);
        mRight->setScale(ScreenLayout::scaleX());
        const Vec2 at = arrowPlace(mRight.get(), false);
        place(mRight.get(), at.x, at.y);
        mRight->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                turnRight();
        });
    }
}

bool RulesPages::isShown() const {
    return ScreenLayout::isShown(mPageImage.get());
}

void RulesPages::show() {
    ScreenLayout::show(mPageImage.get(), true);
    updateArrows();
}

void RulesPages::hide() {
    ScreenLayout::show(mPageImage.get(), false);
    ScreenLayout::show(mLeft.get(), false);
    ScreenLayout::show(mRight.get(), false);
}

void RulesPages::turnLeft() {
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
    if (mPage > 0)
        --mPage;
    loadPage();
}

void RulesPages::turnRight() {
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
    if (mPage < NUM_PAGES - 1)
        ++mPage;
    loadPage();
}

void RulesPages::loadPage() {
    if (mPageImage)
        mPageImage->setTexture(g_helpImages[static_cast<size_t>(mPage)]);
    updateArrows();
}

void RulesPages::updateArrows() {
    const bool shown = isShown();
    ScreenLayout::show(mLeft.get(), shown && mPage > 0);
    ScreenLayout::show(mRight.get(), shown && mPage < NUM_PAGES - 1);
}
