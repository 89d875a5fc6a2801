/*
 * Lays a modal card over the screen with a word, as many of its senses as fit and two buttons.
 * init builds the card, then registers touch and key listeners that keep input from what lies
 * beneath. Closing and going online both pass through finish, which removes the panel and runs
 * just one of the two callbacks, once.
 */
#include "dialogs/DefinitionPanel.h"

#include "ui/OverlayStyle.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace {
// The card's size in shares of the visible area; the two shares after it are of the card's height
// (buttons) and width (side margin).
constexpr float CARD_WIDTH = 0.88f;
constexpr float CARD_HEIGHT = 0.56f;
constexpr float BUTTON_SHARE = 0.12f;
constexpr float MARGIN_SHARE = 0.06f;

std::string upperCase(std::string text) {
    // The byte is taken as unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

std::string DefinitionPanel::describe(const std::string& word, const WordDefinitions::Sense& sense) {
    std::string lower = word;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The base form is added only when it differs from the word in lower case: "CAT" with base
    // form "cat" gives "noun: ...", without the brackets.
    const std::string of = sense.baseForm == lower ? "" : " (" + sense.baseForm + ")";
    return sense.partOfSpeech + of + ": " + sense.gloss;
}

DefinitionPanel* DefinitionPanel::create(const std::string& word, const WordDefinitions::Entry& entry,
                                         Callback onOnline, Callback onClosed) {
    return makeAutoreleased<DefinitionPanel>(word, entry, std::move(onOnline), std::move(onClosed));
}

bool DefinitionPanel::init(const std::string& word, const WordDefinitions::Entry& entry, Callback onOnline,
                           Callback onClosed) {
    if (!Layer::init())
        return false;
    setName(NODE_NAME);
    setOverlay(true); // over the report, which it covers while it shows
    mOnOnline = std::move(onOnline);
    mOnClosed = std::move(onClosed);
    build(word, entry);

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claims each touch, also outside the card, so that swallowing keeps it from the screen below.
    // The buttons are tested only where the finger lifts.
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchEnded = [this](Touch* touch, Event*) {
        if (OverlayStyle::hits(mOnline, touch->getLocation()))
            openOnline();
        else if (OverlayStyle::hits(mClose, touch->getLocation()))
            close();
    };
    auto* keys = EventListenerKeyboard::create();
    // Presses are stopped too, though the panel acts on release. Closing on the press would leave
    // the release of the same key to the screen beneath.
    keys->onKeyPressed = [](KeyCode, Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        event->stopPropagation();
        if (key == KeyCode::KEY_BACK || key == KeyCode::KEY_BACKSPACE)
            close();
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DefinitionPanel::build(const std::string& word, const WordDefinitions::Entry& entry) {
    const std::vector<WordDefinitions::Sense>& senses = entry.senses;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float k = OverlayStyle::fontScale();
    OverlayStyle::coverScreen(this);

    Node* panel = OverlayStyle::card(OverlayStyle::TALL_CARD,
                                     Size(visible.width * CARD_WIDTH, visible.height * CARD_HEIGHT),
                                     Vec2(visible.width / 2, visible.height / 2));
    addChild(panel, 1, "definitionCard");
    const Size card = panel->getContentSize();
    // The paper's red band; the word is written on it.
    const float header = card.height * OverlayStyle::TALL_CARD.headerShare;
    Node* band = Node::create();
    band->setContentSize(Size(card.width, header));
    band->setPosition(0, card.height - header);
    panel->addChild(band, 1, "definitionHeader");
    Label* title =
        OverlayStyle::label(upperCase(word), OverlayStyle::TITLE_FONT, 80 * k, OverlayStyle::WHITE);
    title->setName("definitionWord");
    title->setAnchorPoint(Vec2(0.0f, 0.5f));
    title->setPosition(card.width * MARGIN_SHARE, header / 2);
    band->addChild(title);

    const float margin = card.width * MARGIN_SHARE;
    const float textWidth = card.width - 2 * margin;
    // Lowest point the text may reach, 0.18 of the card's height, which keeps it above the
    // buttons: 180 on a card 1000 high.
    const float bottom = card.height * (BUTTON_SHARE + 0.06f);
    float y = card.height - header - card.height * 0.04f;
    // Places one paragraph with its top at y and moves y below it, or returns false and leaves y
    // alone. On a card 1000 high with y at 400, a label 100 high ends at 300, above the floor of
    // 180, and the next one starts at 275.
    auto addText = [&](const std::string& text, const Color4B& colour, float size, const std::string& name) {
        Label* label = OverlayStyle::label(text, OverlayStyle::TEXT_FONT, size * k, colour);
        label->setName(name);
        // Width fixed and height 0 let the text wrap and grow freely, so the height read below is
        // that of the whole paragraph.
        label->setDimensions(textWidth, 0);
        label->setAnchorPoint(Vec2(0.0f, 1.0f));
        label->setPosition(margin, y);
        const float height = label->getContentSize().height;
        if (y - height < bottom) {
            label->removeFromParent();
            return false; // the card is full: later senses are left out
        }
        panel->addChild(label, 1);
        y -= height + card.height * 0.025f;
        return true;
    };
    if (senses.empty()) {
        // A damaged or missing file is not a word without an entry: the online button still helps.
        mShownText = entry.readable ? NO_ENTRY_TEXT : UNREADABLE_TEXT;
        addText(mShownText, OverlayStyle::INK, 44, "definitionNone");
    }
    // Stops at the first sense that does not fit, even if a shorter one follows, so the senses
    // shown are an unbroken run from the first. A line joins mShownText only after it was placed,
    // which keeps that text equal to the card.
    for (size_t i = 0; i < senses.size(); ++i) {
        const std::string line = describe(word, senses[i]);
        if (!addText(line, OverlayStyle::INK, 40, "definitionSense" + std::to_string(i + 1)))
            break;
        mShownText += (mShownText.empty() ? "" : "\n") + line;
    }

    const Size buttonSize(card.width * 0.46f, card.height * BUTTON_SHARE);
    const float buttonY = card.height * (BUTTON_SHARE / 2 + 0.04f);
    mOnline = OverlayStyle::button(panel, "Online dictionary", OverlayStyle::Sticker::BLUE, buttonSize,
                                   Vec2(card.width * 0.27f, buttonY), "definitionOnline", 46 * k);
    mClose = OverlayStyle::button(panel, "Close", OverlayStyle::Sticker::GREEN, buttonSize,
                                  Vec2(card.width * 0.73f, buttonY), "definitionClose", 46 * k);
}

void DefinitionPanel::close() {
    finish(mOnClosed);
}

void DefinitionPanel::openOnline() {
    finish(mOnOnline);
}

void DefinitionPanel::finish(const Callback& then) {
    // A second tap or key after the first answer does nothing, so the callbacks can't both run.
    if (mFinished)
        return;
    mFinished = true;
    // Keeps the panel alive through this call, as removeFromParent may drop the last other
    // reference to it.
    RefPtr<DefinitionPanel> keep(this);
    const Callback call = then;
    // The panel leaves the screen before the callback runs, so whatever the callback shows does
    // not end up beneath it.
    removeFromParent();
    if (call)
        call();
}
