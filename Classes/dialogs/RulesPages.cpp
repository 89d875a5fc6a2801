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
// The page sits above the resume panel's buttons; the arrows flank its lower corners.
constexpr float PAGE_Y = 0.79f;
constexpr float PAGE_HEIGHT = 0.36f;
constexpr float PAGE_WIDTH = 0.8f;
constexpr float ARROW_X = 0.1f;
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
    const float arrowY = PAGE_Y - PAGE_HEIGHT / 2 + 0.01f;
    if (mLeft) {
        mLeft->setName(LEFT_NAME);
        mLeft->setScale(ScreenLayout::scaleX());
        place(mLeft.get(), ARROW_X, arrowY);
        mLeft->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED)
                turnLeft();
        });
    }
    if (mRight) {
        mRight->setName(RIGHT_NAME);
        mRight->setScale(ScreenLayout::scaleX());
        place(mRight.get(), 1.0f - ARROW_X, arrowY);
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
