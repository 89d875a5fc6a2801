/*
 * Draws a paged list on one card over a dimmed screen. The fixed parts are made once in build;
 * turning or replacing pages goes through showPage, which clamps the index, updates the heading
 * and arrows, and has layoutRows rebuild the rows from mPages[mPage]. Finished touches lead to
 * closing, a page turn or the footer's callback. From init on mPages holds at least one page, and
 * the paging code relies on that.
 */
#include "ui/GamesListOverlay.h"

#include "ui/OverlayStyle.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {
const Color4B RULE_BLUE(178, 205, 232, 255);
const Color4B VALUE_RED(200, 48, 44, 255);
const Color4B GREY_TEXT(160, 160, 166, 255);
const Color3B GREY_PICTURE(120, 120, 120);
constexpr uint8_t GREY_OPACITY = 110;
constexpr float CARD_WIDTH = 0.9f;
constexpr float CARD_HEIGHT = 0.86f;
// Comes from the card art, 85 / 1000 = 0.085 of the height, so the header node matches the band in
// the picture. The heading and footer shares are also of the card's height, while the margin is a
// share of its width.
constexpr float HEADER_SHARE = OverlayStyle::LIST_CARD.headerShare;
constexpr float HEADING_SHARE = 0.06f;
constexpr float FOOTER_SHARE = 0.09f;
constexpr float MARGIN_SHARE = 0.05f;
constexpr const char* TITLE_FONT = OverlayStyle::TITLE_FONT;
constexpr const char* TEXT_FONT = OverlayStyle::TEXT_FONT;
constexpr Color4B INK = OverlayStyle::INK;

Label* makeLabel(const std::string& text, const char* font, float size, const Color4B& colour) {
    return OverlayStyle::label(text, font, size, colour);
}
} // namespace

GamesListOverlay* GamesListOverlay::create(const std::string& title, std::vector<Page> pages) {
    return makeAutoreleased<GamesListOverlay>(title, std::move(pages));
}

bool GamesListOverlay::init(const std::string& title, std::vector<Page> pages) {
    if (!Layer::init())
        return false;
    setName(NODE_NAME);
    mTitle = title;
    mPages = std::move(pages);
    // showPage takes mPages.size() - 1, which would wrap round to a huge number for an empty list,
    // so a blank page stands in.
    if (mPages.empty())
        mPages.push_back(Page{});
    // Needs mTitle and mPages filled, as it writes the title and lays out page 0.
    build();

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming each touch keeps it from the screen below and brings its end here, where the
    // buttons act.
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch->getLocation()); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key == KeyCode::KEY_BACK || key == KeyCode::KEY_BACKSPACE)
            close();
        // Uses only the event, since close may have released the overlay. Keys other than back are
        // stopped as well.
        event->stopPropagation();
    };
    // Presses are stopped too, so the screen below does not see a press without its release.
    keys->onKeyPressed = [](KeyCode, Event* event) { event->stopPropagation(); };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GamesListOverlay::build() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float k = OverlayStyle::fontScale();
    OverlayStyle::coverScreen(this);

    // The card keeps its art's shape inside this box, so it can be smaller than the box. On a 1080
    // by 1920 screen the box is 972 by 1651.2 and the card 972 by 1620; what follows is measured
    // from the card.
    mCard = OverlayStyle::card(OverlayStyle::LIST_CARD,
                               Size(visible.width * CARD_WIDTH, visible.height * CARD_HEIGHT),
                               Vec2(visible.width / 2, visible.height / 2));
    mCard->setName("overlayCard");
    addChild(mCard, 1);
    const Size card = mCard->getContentSize();

    // The paper's red band; the title and the close button are on it.
    const float headerHeight = card.height * HEADER_SHARE;
    Node* header = Node::create();
    header->setContentSize(Size(card.width, headerHeight));
    header->setPosition(0, card.height - headerHeight);
    mCard->addChild(header, 1, "overlayHeader");
    Label* title = makeLabel(mTitle, TITLE_FONT, 72 * k, OverlayStyle::WHITE);
    title->setName("overlayTitle");
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(card.width * MARGIN_SHARE, headerHeight / 2);
    header->addChild(title);

    mClose = Sprite::create("close.png");
    mClose->setName("overlayClose");
    // At least 1, so a picture without height cannot divide by zero. The cross is 0.8 of the
    // header high with its centre 0.6 of the header from the right edge, which leaves a square one
    // a gap of 0.2.
    const float closeSide = std::max(mClose->getContentSize().height, 1.0f);
    mClose->setScale(headerHeight * 0.8f / closeSide);
    mClose->setPosition(card.width - headerHeight * 0.6f, headerHeight / 2);
    header->addChild(mClose, 2);

    mHeading = makeLabel("", TITLE_FONT, 44 * k, INK);
    mHeading->setName("overlayHeading");
    mHeading->setAnchorPoint(Vec2(0.0f, 0.5f));
    mHeading->setPosition(card.width * MARGIN_SHARE,
                          card.height - headerHeight - card.height * HEADING_SHARE / 2);
    mCard->addChild(mHeading, 1);

    const float footerY = card.height * FOOTER_SHARE / 2;
    mFooter = makeLabel("", TEXT_FONT, 34 * k, INK);
    mFooter->setName("overlayFooter");
    mFooter->setAnchorPoint(Vec2(0.0f, 0.5f));
    mFooter->setPosition(card.width * MARGIN_SHARE, footerY);
    // Stays hidden until setFooter brings a text.
    mFooter->setVisible(false);
    mCard->addChild(mFooter, 1);

    mPrevious = Sprite::create("arrow_left.png");
    mNext = Sprite::create("arrow_right.png");
    for (Sprite* arrow : {mPrevious, mNext}) {
        const float side = std::max(arrow->getContentSize().height, 1.0f);
        arrow->setScale(card.height * FOOTER_SHARE * 0.75f / side);
        mCard->addChild(arrow, 1);
    }
    mPrevious->setName("overlayPrevious");
    mNext->setName("overlayNext");
    mPrevious->setPosition(card.width * 0.70f, footerY);
    mNext->setPosition(card.width * 0.88f, footerY);

    mRows = Node::create();
    mRows->setName("overlayRows");
    mCard->addChild(mRows, 1);
    // Comes last because showPage uses the heading, both arrows and mRows.
    showPage(0);
}

void GamesListOverlay::showPage(size_t index) {
    // An index past the end gives the last page: with 3 pages, showPage(7) shows index 2.
    mPage = std::min(index, mPages.size() - 1);
    const Page& page = mPages[mPage];
    std::string heading = page.heading;
    // A lone page gets no number. The second of three headed "Best" reads "Best   2/3", and
    // without a heading just "2/3".
    if (mPages.size() > 1)
        heading +=
            (heading.empty() ? "" : "   ") + std::to_string(mPage + 1) + "/" + std::to_string(mPages.size());
    mHeading->setString(heading);
    // Hiding an arrow also disables it, because OverlayStyle::hits refuses nodes that are not
    // visible.
    mPrevious->setVisible(mPage > 0);
    mNext->setVisible(mPage + 1 < mPages.size());
    layoutRows();
}

void GamesListOverlay::replacePages(const std::string& tag, std::vector<Page> pages) {
    auto first =
        std::find_if(mPages.begin(), mPages.end(), [&tag](const Page& page) { return page.tag == tag; });
    // An unknown tag or an empty replacement changes nothing, so mPages cannot become empty here.
    if (first == mPages.end() || pages.empty())
        return;
    // Only the first unbroken run is replaced; pages with the same tag further on stay.
    auto last = std::find_if(first, mPages.end(), [&tag](const Page& page) { return page.tag != tag; });
    // The new pages take the tag whatever they carried, so the next call finds them again.
    for (Page& page : pages)
        page.tag = tag;
    // erase makes the old iterators invalid and returns the place where the run stood.
    first = mPages.erase(first, last);
    mPages.insert(first, std::make_move_iterator(pages.begin()), std::make_move_iterator(pages.end()));
    // The index is kept and clamped. If index 4 of 5 pages is shown and a run of 3 becomes 1 page,
    // 3 pages remain and index 2 is shown.
    showPage(mPage);
}

void GamesListOverlay::layoutRows() {
    // The row nodes are thrown away on each call, so no pointer to one may be kept across a page
    // change.
    mRows->removeAllChildren();
    const Size card = mCard->getContentSize();
    const float k = OverlayStyle::fontScale();
    const float top = card.height * (1.0f - HEADER_SHARE - HEADING_SHARE);
    const float bottom = card.height * FOOTER_SHARE;
    // The rows share 1 - 0.085 - 0.06 - 0.09 = 0.765 of the card's height. Dividing by the full
    // page size keeps rows in place on a short page.
    const float rowHeight = (top - bottom) / ROWS_PER_PAGE;
    const float left = card.width * MARGIN_SHARE;
    const float right = card.width * (1.0f - MARGIN_SHARE);
    const Page& page = mPages[mPage];

    // Runs one step past the rows, to draw the line under the last one.
    for (size_t i = 0; i <= ROWS_PER_PAGE; ++i) {
        LayerColor* rule = LayerColor::create(RULE_BLUE, right - left, std::max(2.0f * k, 1.0f));
        rule->setPosition(left, top - rowHeight * static_cast<float>(i));
        mRows->addChild(rule);
    }
    if (page.rows.empty()) {
        Label* empty = makeLabel(page.emptyText, TEXT_FONT, 40 * k, GREY_TEXT);
        empty->setName("overlayEmpty");
        empty->setAnchorPoint(Vec2(0.0f, 0.5f));
        empty->setPosition(left, top - rowHeight / 2);
        mRows->addChild(empty);
        return;
    }
    // Rows beyond ROWS_PER_PAGE are not drawn, so longer lists must come split into pages.
    for (size_t i = 0; i < page.rows.size() && i < ROWS_PER_PAGE; ++i) {
        const Row& row = page.rows[i];
        const float centreY = top - rowHeight * (static_cast<float>(i) + 0.5f);
        Node* line = Node::create();
        line->setName("overlayRow" + std::to_string(i + 1));
        mRows->addChild(line);
        float textX = left;
        if (!row.picture.empty()) {
            Sprite* picture = Sprite::create(row.picture);
            const Size size = picture->getContentSize();
            // Scaling by the longer side fits any shape into 0.78 of the row height. Centred at
            // 0.45, a square picture spans 0.06 to 0.84 of it from the margin, clear of the text
            // at 1.05.
            const float side = std::max({size.width, size.height, 1.0f});
            picture->setScale(rowHeight * 0.78f / side);
            picture->setPosition(left + rowHeight * 0.45f, centreY);
            if (row.greyed) {
                picture->setColor(GREY_PICTURE);
                picture->setOpacity(GREY_OPACITY);
            }
            line->addChild(picture, 0, "rowPicture");
            textX = left + rowHeight * 1.05f;
        }
        const bool withDetail = !row.detail.empty();
        Label* title = makeLabel(row.title, TITLE_FONT, 42 * k, row.greyed ? GREY_TEXT : INK);
        title->setAnchorPoint(Vec2(0.0f, 0.5f));
        // Moves up only when a detail line needs the room below.
        title->setPosition(textX, withDetail ? centreY + rowHeight * 0.17f : centreY);
        line->addChild(title, 0, "rowTitle");
        if (withDetail) {
            Label* detail = makeLabel(row.detail, TEXT_FONT, 30 * k, row.greyed ? GREY_TEXT : INK);
            detail->setAnchorPoint(Vec2(0.0f, 0.5f));
            detail->setPosition(textX, centreY - rowHeight * 0.2f);
            line->addChild(detail, 0, "rowDetail");
        }
        Label* value = makeLabel(row.value, TITLE_FONT, 40 * k, row.greyed ? GREY_TEXT : VALUE_RED);
        // Anchored on the right, so longer values grow towards the title.
        value->setAnchorPoint(Vec2(1.0f, 0.5f));
        const bool withValueDetail = !row.valueDetail.empty();
        value->setPosition(right, withValueDetail ? centreY + rowHeight * 0.17f : centreY);
        line->addChild(value, 0, "rowValue");
        if (withValueDetail) {
            Label* when = makeLabel(row.valueDetail, TEXT_FONT, 26 * k, INK);
            when->setAnchorPoint(Vec2(1.0f, 0.5f));
            when->setPosition(right, centreY - rowHeight * 0.2f);
            line->addChild(when, 0, "rowValueDetail");
        }
    }
}

void GamesListOverlay::setFooter(const std::string& text, std::function<void()> onTouched) {
    mFooter->setString(text);
    // An empty text hides the line, and then it cannot be touched even with a callback set.
    mFooter->setVisible(!text.empty());
    mOnFooter = std::move(onTouched);
}

bool GamesListOverlay::show() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) {
        log("GamesListOverlay: no screen to show \"%s\" on", mTitle.c_str());
        return false;
    }
    running->addChild(this, Z_ORDER);
    return true;
}

void GamesListOverlay::close() {
    if (mClosed)
        return;
    // Set before the removal, which may release this object; no member may be used afterwards.
    mClosed = true;
    removeFromParent();
}

void GamesListOverlay::onTouchEnded(const Vec2& point) {
    if (OverlayStyle::hits(mClose, point)) {
        close();
    } else if (OverlayStyle::hits(mNext, point)) {
        // The arrow is hidden on the last page, so this index exists.
        showPage(mPage + 1);
    } else if (OverlayStyle::hits(mPrevious, point) && mPage > 0) {
        showPage(mPage - 1);
    } else if (mOnFooter && OverlayStyle::hits(mFooter, point)) {
        mOnFooter();
    }
}
