/*
 * Shows the overlay for finding an opponent and reports the outcome through two callbacks. It
 * starts in FINDING, where a clock counts the wait; showOpponent() moves it to FOUND and calls
 * onFound after a delay, and showProblem() moves it to PROBLEM, which it does not leave. The state
 * decides which calls still have an effect: the clock and showWaiting() work in FINDING, and
 * cancelling is refused in FOUND. Build it with create(), attach it with show() and take it down
 * with dismiss(), which drops both callbacks.
 */
#include "versus/TournamentDashboard.h"

#include "ui/OverlayStyle.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {
const Color4B SUBTLE_INK(88, 96, 120, 255); // 6:1 on the paper
// Three frames at this length make one turn of the spinner last 1.2 seconds.
constexpr float SPINNER_FRAME_SECONDS = 0.4f;
constexpr float STATUS_Y = 0.42f; // of the card's height
constexpr float DETAIL_Y = 0.28f;
constexpr float PICTURE_SHARE = 0.24f;

// Adds an empty, centred label; the caller sets its text. A wrapWidth of 0 leaves the text on its
// own lines, a positive one wraps it at that width with the height left free.
Label* addLabel(Node* parent, const char* font, float size, const Color4B& colour, const Vec2& position,
                const char* name, float wrapWidth = 0) {
    Label* label = OverlayStyle::label("", font, size, colour);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(position);
    if (wrapWidth > 0) {
        label->setDimensions(wrapWidth, 0);
        label->setAlignment(TextHAlignment::CENTER);
    }
    parent->addChild(label, 2, name);
    return label;
}

std::string minutesAndSeconds(float seconds) {
    // Fractions are cut off, not rounded: 75.9 seconds gives "1:15".
    const int whole = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

} // namespace

TournamentDashboard* TournamentDashboard::create(const std::string& playerName, Callback onCancel,
                                                 Callback onFound) {
    return makeAutoreleased<TournamentDashboard>(playerName, std::move(onCancel), std::move(onFound));
}

bool TournamentDashboard::init(const std::string& playerName, Callback onCancel, Callback onFound) {
    if (!Layer::init())
        return false;
    setName(NODE_NAME);
    // The callbacks are stored and the nodes built before the listeners are added, since the touch
    // handler uses mButton and cancel() uses mOnCancel.
    setOverlay(true);
    mOnCancel = std::move(onCancel);
    mOnFound = std::move(onFound);
    build(playerName);

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, keeps the nodes underneath from reacting
    // while the overlay is up; the button is tested when the touch ends.
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchEnded = [this](Touch* touch, Event*) {
        if (OverlayStyle::hits(mButton, touch->getLocation()))
            cancel();
    };
    auto* keys = EventListenerKeyboard::create();
    // Key presses are stopped here as well as releases, so that the scene below sees neither half
    // of a keystroke.
    keys->onKeyPressed = [](KeyCode, Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        event->stopPropagation();
        if (key == KeyCode::KEY_BACK)
            cancel();
    };
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    // An interval of 0 runs tick() on each frame; tick() itself limits how often the text changes.
    schedule([this](float dt) { tick(dt); }, 0.0f, "dashboardClock");
    return true;
}

void TournamentDashboard::build(const std::string& playerName) {
    const Size visible = Director::getInstance()->getVisibleSize();
    const float k = OverlayStyle::fontScale();
    OverlayStyle::coverScreen(this);

    // The card keeps its shape, so the text (sized from the width) sits alike on every display.
    Node* card =
        OverlayStyle::card(OverlayStyle::WIDE_CARD, Size(visible.width * 0.86f, visible.height * 0.5f),
                           Vec2(visible.width / 2, visible.height * 0.52f));
    addChild(card, 1, "dashboardCard");
    // Read back from the card, because its size may differ from the one asked for; the positions
    // below are shares of this size.
    mCard = card->getContentSize();
    // The paper's red band; the title is written on it.
    const float header = mCard.height * OverlayStyle::WIDE_CARD.headerShare;
    Node* band = Node::create();
    band->setContentSize(Size(mCard.width, header));
    band->setPosition(0, mCard.height - header);
    card->addChild(band, 1, "dashboardHeader");
    addLabel(band, OverlayStyle::TITLE_FONT, 72 * k, OverlayStyle::WHITE, Vec2(mCard.width / 2, header / 2),
             "dashboardTitle")
        ->setString("VERSUS");
    addLabel(card, OverlayStyle::TEXT_FONT, 34 * k, SUBTLE_INK, Vec2(mCard.width / 2, mCard.height * 0.79f),
             "dashboardPlayer")
        ->setString("Playing as " + playerName);

    const float pictureSize = mCard.height * PICTURE_SHARE;
    mSpinner = Sprite::create("progress1.png");
    mSpinner->setPosition(mCard.width / 2, mCard.height * 0.6f);
    const Size spinnerSize = mSpinner->getContentSize();
    // Scales the longer side to half of the picture size, 0.12 of the card's height; the 1.0f
    // avoids a division by zero for an empty image.
    mSpinner->setScale(pictureSize * 0.5f / std::max({spinnerSize.width, spinnerSize.height, 1.0f}));
    card->addChild(mSpinner, 2, "dashboardSpinner");
    mSpinner->runAction(RepeatForever::create(Animate::create(
        Animation::create({"progress1.png", "progress2.png", "progress3.png"}, SPINNER_FRAME_SECONDS))));
    // Has no image yet; setPicture() supplies one and swaps it with the spinner, which sits at the
    // same spot.
    mPicture = Sprite::create();
    mPicture->setPosition(mSpinner->getPosition());
    mPicture->setVisible(false);
    card->addChild(mPicture, 2, "dashboardPicture");

    const float textWidth = mCard.width * 0.86f;
    mStatus = addLabel(card, OverlayStyle::TITLE_FONT, 60 * k, OverlayStyle::INK,
                       Vec2(mCard.width / 2, mCard.height * STATUS_Y), "dashboardStatus", textWidth);
    // Nearly overlaps the detail text at DETAIL_Y, which works because this label stays empty
    // until showOpponent() moves the detail down.
    mOpponent = addLabel(card, OverlayStyle::TITLE_FONT, 80 * k, OverlayStyle::HEADER_RED,
                         Vec2(mCard.width / 2, mCard.height * 0.3f), "dashboardOpponent", textWidth);
    mDetail = addLabel(card, OverlayStyle::TEXT_FONT, 38 * k, OverlayStyle::INK,
                       Vec2(mCard.width / 2, mCard.height * DETAIL_Y), "dashboardDetail", textWidth);

    const Size buttonSize(mCard.width * 0.44f, mCard.height * 0.15f);
    mButton = OverlayStyle::button(card, "Cancel", OverlayStyle::Sticker::BLUE, buttonSize,
                                   Vec2(mCard.width / 2, mCard.height * 0.11f), "dashboardCancel", 48 * k);
    // May be null if the child is no Label, hence the check in showProblem().
    mButtonText = dynamic_cast<Label*>(mButton->getChildByName("buttonText"));
    // Needs both the spinner and the picture to exist: an empty name hides the picture and shows
    // the spinner.
    setPicture("");
    mStatus->setString("Finding an opponent");
    refreshWait();
}

// Without a running scene nothing is attached and false is returned; the dashboard is then kept
// alive only by references held elsewhere.
bool TournamentDashboard::show() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running)
        return false;
    running->addChild(this, Z_ORDER);
    return true;
}

void TournamentDashboard::dismiss() {
    // Cleared first so that neither callback can run from here on, and the pending found delay is
    // stopped too. Removal comes last because it may drop the last reference to this object.
    mOnCancel = nullptr;
    mOnFound = nullptr;
    stopAllActions();
    removeFromParent();
}

void TournamentDashboard::tick(float dt) {
    if (mState != State::FINDING)
        return;
    // The text shows whole seconds, so it is rebuilt only when that number changes: going from
    // 3.98 to 4.01 refreshes it, from 4.01 to 4.04 does not.
    const int before = static_cast<int>(mWaited);
    mWaited += dt;
    if (static_cast<int>(mWaited) != before)
        refreshWait();
}

void TournamentDashboard::refreshWait() {
    std::string text = "Waiting " + minutesAndSeconds(mWaited);
    if (mBotWait > 0) {
        // With a robot due after 20 seconds and 12.4 waited, 20 - 12 leaves 8; from 20 seconds on,
        // the other text appears. A wait of 0 or less shows no robot line.
        const int left = mBotWait - static_cast<int>(mWaited);
        text += left > 0 ? "\nA robot joins in " + std::to_string(left) + " s if no one else comes"
                         : "\nA robot is on its way";
    }
    mDetail->setString(text);
}

void TournamentDashboard::showWaiting(int botWaitSeconds) {
    if (mState != State::FINDING)
        return;
    // The wait is measured from the start of the clock, not from this call: passing 20 after 5
    // seconds shows 15 left.
    mBotWait = botWaitSeconds;
    refreshWait();
}

void TournamentDashboard::showOpponent(const std::string& name, bool isBot) {
    // A problem already shown stays, even if an opponent turns up late.
    if (mState == State::PROBLEM)
        return;
    mState = State::FOUND;
    mStatus->setString("Opponent found");
    mOpponent->setString(name);
    // Makes room for the name above it, using the space of the button that is hidden below.
    mDetail->setPosition(mCard.width / 2, mCard.height * 0.18f);
    mDetail->setString(isBot ? "a robot that plays a recorded game" : "a player like you");
    setPicture(isBot ? "versus_robot.png" : "versus_player.png");
    mButton->setVisible(false);
    Action* found = Sequence::create(DelayTime::create(FOUND_SECONDS), CallFunc::create([this] {
                                         // Works on a copy, because the callback may call
                                         // dismiss(), which clears mOnFound while the function is
                                         // still running.
                                         if (Callback onFound = mOnFound)
                                             onFound();
                                     }));
    runAction(found);
}

void TournamentDashboard::showProblem(const std::string& message) {
    mState = State::PROBLEM;
    // Stops the delayed onFound call if an opponent had already been found, so the game does not
    // start after the problem is shown.
    stopAllActions();
    mStatus->setString("Versus play is not available");
    mOpponent->setString("");
    // The message may take a few lines: they hang from under the title, clear of the button.
    mStatus->setPositionY(mCard.height * 0.51f);
    // Anchored at its top edge, the text grows downwards from 0.45 of the card's height; the
    // button's top edge lies near 0.185.
    mDetail->setAnchorPoint(Vec2(0.5f, 1.0f));
    mDetail->setPosition(mCard.width / 2, mCard.height * 0.45f);
    mDetail->setString(message);
    setPicture("error.png", 0.16f);
    // At a share of 0.16 around 0.66 the picture reaches from about 0.58 to 0.74, between the
    // status text and the player's name.
    mPicture->setPositionY(mCard.height * 0.66f);
    mButton->setVisible(true);
    if (mButtonText)
        mButtonText->setString("Close");
}

// Reached from the button and the back key, in FINDING as well as in PROBLEM, where the button
// reads "Close"; both cases call onCancel.
void TournamentDashboard::cancel() {
    if (mState == State::FOUND)
        return; // the game is about to start
    // The callback may dismiss the dashboard, so this reference keeps the object alive until the
    // method returns, and the copy below outlives the clearing of mOnCancel.
    RefPtr<TournamentDashboard> keep(this);
    if (Callback onCancel = mOnCancel)
        onCancel();
}

void TournamentDashboard::setPicture(const std::string& file, float heightShare) {
    const bool shown = !file.empty();
    // The spinner returns only while the search is on, so an empty name in another state leaves
    // both hidden.
    mSpinner->setVisible(!shown && mState == State::FINDING);
    mPicture->setVisible(shown);
    if (!shown || !mPicture->setTexture(file))
        return;
    const Size size = mPicture->getContentSize();
    // Fits the longer side: on a card 500 high, a share of 0.16 allows 80, so a 200 by 100 image
    // is scaled by 0.4 to 80 by 40.
    mPicture->setScale(mCard.height * heightShare / std::max({size.width, size.height, 1.0f}));
}
