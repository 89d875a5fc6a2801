/*
 * Builds a modal name prompt and turns touches and key releases into edits of one string, mName.
 * create passes the starting name and callbacks to init, which cleans the name, builds the card
 * and registers both listeners; show then puts the overlay into the running scene. An accepted
 * edit ends in refresh, which redraws the label from mName. confirm and cancel both leave through
 * finish, which sets mFinished, so at most one of the two callbacks runs, and only once.
 */
#include "ui/ProfileNameOverlay.h"

#include "ui/OverlayStyle.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

#include <cctype>

using namespace engine;

namespace {
// Higher than ScreenLayout::NOTICE_Z (1000), so within one scene the overlay is drawn over that
// notice too.
constexpr int Z_ORDER = 10001;
const Color4B FIELD(232, 240, 250, 255);

// Centres the label on position and adds it at z 2, so in the panel the name is drawn over its
// field, which sits at z 1.
Label* addLabel(Node* parent, const std::string& text, const char* font, float size, const Color4B& colour,
                const Vec2& position, const char* name) {
    Label* label = OverlayStyle::label(text, font, size, colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    parent->addChild(label, 2, name);
    return label;
}

} // namespace

ProfileNameOverlay* ProfileNameOverlay::create(const std::string& name, Confirmed onConfirmed,
                                               Cancelled onCancelled) {
    return makeAutoreleased<ProfileNameOverlay>(name, std::move(onConfirmed), std::move(onCancelled));
}

bool ProfileNameOverlay::init(const std::string& name, Confirmed onConfirmed, Cancelled onCancelled) {
    if (!Layer::init())
        return false;
    setName(NODE_NAME);
    mName = cleanName(name);
    mOnConfirmed = std::move(onConfirmed);
    mOnCancelled = std::move(onCancelled);
    build();

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming each touch is what brings its end to onTouchEnded; with swallowing on, nodes drawn
    // below get none of it.
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    // Where the finger lifts decides, not where it went down, so sliding off a button before
    // release does nothing.
    touches->onTouchEnded = [this](Touch* touch, Event*) {
        if (OverlayStyle::hits(mOk, touch->getLocation()))
            confirm();
        else if (OverlayStyle::hits(mCancel, touch->getLocation()))
            cancel();
    };
    auto* keys = EventListenerKeyboard::create();
    // Presses are only stopped here, to keep them from the screen behind; the overlay acts on the
    // release.
    keys->onKeyPressed = [](KeyCode, Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        event->stopPropagation();
        // A zero from keyLetter means the key is no letter and falls through to the special keys.
        if (const char letter = keyLetter(key))
            typeLetter(letter);
        else if (key == KeyCode::KEY_SPACE)
            typeLetter(' ');
        else if (key == KeyCode::KEY_BACKSPACE)
            eraseLetter();
        else if (key == KeyCode::KEY_ENTER)
            confirm();
        else if (key == KeyCode::KEY_BACK)
            cancel();
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Scene graph priority ties both listeners to this node, whose members their lambdas reach
    // through this.
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

// Sizes are shares of the visible area or of the card, so the layout follows the display.
// mNameLabel must exist before the closing refresh writes to it.
void ProfileNameOverlay::build() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float k = OverlayStyle::fontScale();
    OverlayStyle::coverScreen(this);

    Node* panel =
        OverlayStyle::card(OverlayStyle::WIDE_CARD, Size(visible.width * 0.86f, visible.height * 0.4f),
                           Vec2(visible.width / 2, visible.height * 0.55f));
    addChild(panel, 1, "overlayCard");
    const Size card = panel->getContentSize();
    // The paper's red band; the title is written on it.
    const float header = card.height * OverlayStyle::WIDE_CARD.headerShare;
    Node* band = Node::create();
    band->setContentSize(Size(card.width, header));
    band->setPosition(0, card.height - header);
    panel->addChild(band, 1, "overlayHeader");
    addLabel(band, "Sign in", OverlayStyle::TITLE_FONT, 72 * k, OverlayStyle::WHITE,
             Vec2(card.width / 2, header / 2), "overlayTitle");
    addLabel(panel, "Your player name", OverlayStyle::TEXT_FONT, 40 * k, OverlayStyle::INK,
             Vec2(card.width / 2, card.height * 0.68f), "profilePrompt");

    LayerColor* field = OverlayStyle::rectangle(FIELD, card.width * 0.8f, card.height * 0.16f);
    field->setAnchorPoint(Vec2(0.5f, 0.5f));
    field->setPosition(card.width / 2, card.height * 0.5f);
    panel->addChild(field, 1, "profileField");
    // Starts empty and shares the field's centre; refresh fills it in.
    mNameLabel = addLabel(panel, "", OverlayStyle::TITLE_FONT, 60 * k, OverlayStyle::INK,
                          field->getPosition(), "profileName");

    const Size buttonSize(card.width * 0.34f, card.height * 0.16f);
    mCancel = OverlayStyle::button(panel, "Cancel", OverlayStyle::Sticker::BLUE, buttonSize,
                                   Vec2(card.width * 0.28f, card.height * 0.18f), "profileCancel", 48 * k);
    mOk = OverlayStyle::button(panel, "OK", OverlayStyle::Sticker::GREEN, buttonSize,
                               Vec2(card.width * 0.72f, card.height * 0.18f), "profileOk", 48 * k);
    refresh();
}

// The trailing underscore serves as a caret while there is room; at MAX_LENGTH it disappears,
// showing that no more letters fit.
void ProfileNameOverlay::refresh() {
    mNameLabel->setString(mName + (mName.size() < MAX_LENGTH ? "_" : ""));
}

// Refuses input at MAX_LENGTH, a leading space and a second space in a row. The first letter of
// each word is raised: after "Ann", a space and 'b' give "Ann B"; other letters are kept as
// passed.
void ProfileNameOverlay::typeLetter(char letter) {
    if (mName.size() >= MAX_LENGTH || (letter == ' ' && (mName.empty() || mName.back() == ' ')))
        return;
    const bool capital = mName.empty() || mName.back() == ' ';
    // toupper is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    mName += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter))) : letter;
    refresh();
}

void ProfileNameOverlay::eraseLetter() {
    if (!mName.empty())
        mName.pop_back();
    refresh();
}

// Returns false when no scene is running; the overlay then has no parent to keep it alive.
bool ProfileNameOverlay::show() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    running->addChild(this, Z_ORDER);
    return true;
}

// Cleans mName again because typing can change it after init, for instance leave a space at its
// end. An empty result keeps the overlay open.
void ProfileNameOverlay::confirm() {
    const std::string name = cleanName(mName);
    if (name.empty() || mFinished)
        return; // a name is needed; the back key still cancels
    // finish may drop the last reference to the overlay, and mOnConfirmed is read after it; keep
    // holds the object until the callback returns.
    RefPtr<ProfileNameOverlay> keep(this);
    finish();
    if (mOnConfirmed)
        mOnConfirmed(name);
}

void ProfileNameOverlay::cancel() {
    if (mFinished)
        return;
    // Needed as in confirm: mOnCancelled is still read after the overlay has left its parent.
    RefPtr<ProfileNameOverlay> keep(this);
    finish();
    if (mOnCancelled)
        mOnCancelled();
}

// The flag is set before the removal, so a confirm or cancel arriving during it or from a callback
// returns at once.
void ProfileNameOverlay::finish() {
    mFinished = true;
    removeFromParent();
}
