#include "dialogs/RulesPages.h"

#include "app/MusicManager.h"
#include "ui/ScreenLayout.h"
#include "ui/TouchShield.h"
#include "ui/TypeScale.h"

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

const std::array<const char*, RulesPages::NUM_PAGES> RulesPages::g_helpImages = {
    "Assets/rules.png", "Assets/rules2.png", "Assets/rules3.png"};

const std::array<RulesPages::PageText, RulesPages::NUM_PAGES> RulesPages::g_pageText = {{
    {"HOW TO PLAY",
     {"Touch the letter tiles to spell a word of three to seven letters.",
      "Valid words turn the tiles green. Press CONFIRM to score the word.",
      "Find as many words as you can before the level timer runs out.",
      "Words score 25, 75, 200, 500 and 1000 for 3, 4, 5, 6 and 7 letters. Find them all for a 5000 bonus!",
      "Touch a used word to start a new word with the same letters."}},
    {"STRIKES",
     {"A word that is not a word, or one you already used, is a strike.",
      "Every level has a required word. Miss it when time runs out and you get a strike.",
      "Three strikes and the game is over!",
      "The eraser wipes away a strike. A hall pass book blocks the next one.",
      "Stuck? The bulb and the tutor mark the first letters of a word for you."}},
    {"THE LOCKER",
     {"Long words earn apples. Apples and stars buy supplies.",
      "Touch the locker, turn the dial to an item and press the button to buy it.",
      "The bell adds ten seconds to the level.", "Shuffle mixes up the letters.",
      "The school bus drops a 2x to 4x multiplier on a letter."}},
}};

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

// Where the pictures leave room for the words, in points of the page picture (580x684, from
// its top left; resources/art/generator/draw_art.py draws the pages to these figures).
constexpr float ART_WIDTH = 580;
constexpr float ART_HEIGHT = 684;
constexpr float TITLE_MIDDLE = 34; // the green band, 6 to 58
constexpr float BODY_TOP = 76;     // five equal rows, an illustration at the left of each
constexpr float BODY_BOTTOM = 618;
constexpr float TEXT_LEFT = 118; // right of the illustrations
constexpr float TEXT_RIGHT = 552;
constexpr float COUNT_MIDDLE = 642;
// The words' sizes on the picture, in its pixels.
constexpr float ART_PIXELS_A_POINT = 1.40625f;
constexpr float TITLE_PIXELS = 53;
constexpr float ROW_PIXELS = 34;
constexpr float COUNT_PIXELS = 28;
constexpr const char* TITLE_FONT = "norwester.ttf";
constexpr const char* TEXT_FONT = "Assets/EraserRegular.ttf";
const Color4B INK(24, 25, 29, 255); // small text on paper: near black
const Color4B COUNT_RED(128, 22, 22, 255);

constexpr float ARROW_GAP = 6; // between a paragraph and an arrow it keeps clear of

// The box node covers, in the space of another node.
Rect boxIn(const Node* node, const Node* space) {
    const Size size = node->getContentSize();
    const Vec2 low = space->convertToNodeSpace(node->convertToWorldSpace(Vec2(0, 0)));
    const Vec2 high = space->convertToNodeSpace(node->convertToWorldSpace(Vec2(size.width, size.height)));
    return Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                std::fabs(high.y - low.y));
}

// The scale the page is drawn at on screen, its parents' included.
float drawnScale(const Node* node) {
    float scale = 1.0f;
    for (; node; node = node->getParent())
        scale *= node->getScaleY();
    return scale;
}

Label* makeLabel(Node* page, const std::string& name, const std::string& font, const Color4B& colour) {
    Label* label = Label::createWithTTF("", font, 12);
    if (!label)
        return nullptr;
    label->setName(name);
    label->setTextColor(colour);
    page->addChild(label);
    return label;
}
} // namespace

std::string RulesPages::rowName(int row) {
    return "rulesRow" + std::to_string(row);
}

std::string RulesPages::pageCount(int page) {
    return "Page " + std::to_string(page + 1) + " of " + std::to_string(NUM_PAGES);
}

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
    loadPage(); // the words are sized for the page as it is placed now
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
    writeText();
    updateArrows();
}

void RulesPages::writeText() {
    Sprite* page = mPageImage.get();
    if (!page)
        return;
    if (!mTitle) {
        mTitle = makeLabel(page, TITLE_NAME, TITLE_FONT, Color4B(255, 255, 255, 255));
        for (int row = 0; row < ROWS; ++row)
            mRows[static_cast<size_t>(row)] = makeLabel(page, rowName(row + 1), TEXT_FONT, INK);
        mCount = makeLabel(page, COUNT_NAME, TEXT_FONT, COUNT_RED);
    }
    const Size size = page->getContentSize();
    const float drawn = drawnScale(page);
    if (size.width <= 0 || size.height <= 0 || drawn <= 0)
        return;
    // Art points to the page's own space, y up.
    const float kx = size.width / ART_WIDTH;
    const float ky = size.height / ART_HEIGHT;
    const auto at = [&](float x, float y) { return Vec2(x * kx, size.height - y * ky); };
    // The words keep their proportion to the page (fitted to the panel, not to the pictures'
    // scale) and grow where a line would be drawn under the floor. Measured on the label itself:
    // fonts come in whole sizes, so a line does not shrink in proportion to its size.
    const float pictureToPage = size.height / (ART_HEIGHT * ART_PIXELS_A_POINT);
    const auto fit = [&](Label* label, float artPixels) {
        label->setScale(1.0f);
        label->setFontSize(artPixels * pictureToPage);
        const float scale = TypeScale::readableScale(label, drawn) / drawn;
        label->setScale(scale);
        return scale;
    };
    const PageText& text = g_pageText[static_cast<size_t>(mPage)];
    if (mTitle) {
        fit(mTitle.get(), TITLE_PIXELS);
        mTitle->setString(text.title);
        mTitle->setAnchorPoint(Vec2(0.5f, 0.5f));
        mTitle->setPosition(at(ART_WIDTH / 2, TITLE_MIDDLE));
    }
    // The arrows stand on the page's lower corners: a paragraph that would run under one ends
    // short of it (each page is laid out alike, whether its arrows show or not).
    std::vector<Rect> arrows;
    for (const Button* arrow : {mLeft.get(), mRight.get()}) {
        if (arrow && arrow->getParent())
            arrows.push_back(boxIn(arrow, page));
    }
    const float rowHeight = (BODY_BOTTOM - BODY_TOP) / ROWS;
    for (int row = 0; row < ROWS; ++row) {
        Label* label = mRows[static_cast<size_t>(row)].get();
        if (!label)
            continue;
        const float scale = fit(label, ROW_PIXELS);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setString(text.rows[static_cast<size_t>(row)]);
        label->setAnchorPoint(Vec2(0.0f, 0.5f));
        label->setPosition(at(TEXT_LEFT, BODY_TOP + (row + 0.5f) * rowHeight));
        float right = TEXT_RIGHT * kx;
        for (int pass = 0; pass < 2; ++pass) { // narrower may mean taller: look again once
            label->setDimensions((right - TEXT_LEFT * kx) / scale, 0);
            const Rect box = label->getBoundingBox();
            for (const Rect& arrow : arrows) {
                if (box.intersectsRect(arrow) && arrow.getMinX() > box.getMidX())
                    right = std::min(right, arrow.getMinX() - ARROW_GAP * kx);
            }
        }
    }
    if (mCount) {
        fit(mCount.get(), COUNT_PIXELS);
        mCount->setString(pageCount(mPage));
        mCount->setAnchorPoint(Vec2(0.5f, 0.5f));
        mCount->setPosition(at(ART_WIDTH / 2, COUNT_MIDDLE));
    }
}

void RulesPages::updateArrows() {
    const bool shown = isShown();
    ScreenLayout::show(mLeft.get(), shown && mPage > 0);
    ScreenLayout::show(mRight.get(), shown && mPage < NUM_PAGES - 1);
}
