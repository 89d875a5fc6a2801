#include "menus/TrophyScene.h"

#include "app/MusicManager.h"
#include "app/NativeUtils.h"
#include "menus/MainMenuScene.h"
#include "menus/TrophySceneLoader.h"
#include "ui/ScreenLayout.h"
#include "ui/TypeScale.h"

#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"

#include <cstring>

using namespace engine;

TrophyScene* TrophyScene::sharedInstance = nullptr;

namespace {
constexpr int PULSE_TAG = 0x7001;
constexpr uint8_t PULSE_OPACITY = 50;
constexpr float SIGN_BUTTON_X = 0.75f;
constexpr float SIGN_BUTTON_Y = 0.25f;
constexpr float SERVICE_BUTTON_Y = 0.64f;

void pulse(Node* node, float fadeInSeconds) {
    if (!node)
        return;
    Action* forever = RepeatForever::create(
        Sequence::create(FadeTo::create(1.0f, PULSE_OPACITY), FadeIn::create(fadeInSeconds)));
    forever->setTag(PULSE_TAG);
    node->runAction(forever);
}

void stopPulse(Node* node) {
    if (node && node->getActionByTag(PULSE_TAG))
        node->stopActionByTag(PULSE_TAG);
}

} // namespace

TrophyScene* TrophyScene::create() {
    return makeAutoreleased<TrophyScene>();
}

Scene* TrophyScene::scene() {
    Scene* scene = Scene::create();
    TrophyScene* screen = TrophySceneLoader::load();
    sharedInstance = screen;
    scene->addChild(screen);
    return scene;
}

bool TrophyScene::init() {
    if (!Layer::init())
        return false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) { onKeyReleased(static_cast<int>(key)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool TrophyScene::onAssignCCBMemberVariable(Ref* /*target*/, const char* name, Node* node) {
    if (std::strcmp(name, "background") == 0)
        mBackground = node;
    else if (std::strcmp(name, "backButton") == 0)
        mBackButton = dynamic_cast<MenuItem*>(node);
    else if (std::strcmp(name, "gameCenter") == 0)
        mGameCenter = dynamic_cast<Label*>(node);
    else if (std::strcmp(name, "achievements") == 0)
        mAchievements = dynamic_cast<Label*>(node);
    else if (std::strcmp(name, "signInLabel") == 0)
        mSignInLabel = dynamic_cast<Label*>(node);
    else
        return false;
    return true;
}

MenuCallback TrophyScene::onResolveCCBCCMenuItemSelector(Ref* /*target*/, const char* selector) {
    if (std::strcmp(selector, "onBackSelected:") == 0)
        return [this](Ref* sender) { onBackSelected(sender); };
    return nullptr;
}

Control::Handler TrophyScene::onResolveCCBCCControlSelector(Ref* /*target*/, const char* /*selector*/) {
    return nullptr;
}

void TrophyScene::onEnter() {
    Layer::onEnter();
    sharedInstance = this;
    mLeaving = false;
    ScreenLayout::logMissing("TrophyScene", {{"background", mBackground},
                                             {"gameCenter", mGameCenter},
                                             {"achievements", mAchievements},
                                             {"signInLabel", mSignInLabel},
                                             {"backButton", mBackButton}});
    ScreenLayout::setText(mGameCenter, "Leaderboards");
    createButtons();
    placeButtons();
    resizeImages();
    resizeFonts();
    flashGameCenter(false);
    flashGameCenter(true);
}

void TrophyScene::onExit() {
    flashGameCenter(false);
    if (sharedInstance == this)
        sharedInstance = nullptr;
    Layer::onExit();
}

void TrophyScene::createButtons() {
    if (!mLeaderboardsButton) {
        mLeaderboardsButton = Button::create("gamecenter.png");
        mLeaderboardsButton->setName("leaderboardsButton");
        mLeaderboardsButton->addTouchEventListener(Widget::whenTouchEnds([] {
            MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
            NativeUtils::showLeaderboards();
        }));
        addChild(mLeaderboardsButton, 1);
    }
    if (!mAchievementsButton) {
        mAchievementsButton = Button::create("achievement.png");
        mAchievementsButton->setName("achievementsButton");
        mAchievementsButton->addTouchEventListener(Widget::whenTouchEnds([] {
            MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
            NativeUtils::showAchievements();
        }));
        addChild(mAchievementsButton, 1);
    }
    if (mSignButton) {
        mSignButton->removeFromParent();
        mSignButton = nullptr;
    }
    const bool signedIn = NativeUtils::isSignedIn();
    mSignButton = Button::create(signedIn ? "sign_out.png" : "sign_in.png");
    mSignButton->setName(signedIn ? "signOutButton" : "signInButton");
    mSignButton->addTouchEventListener(Widget::whenTouchEnds([this, signedIn] { onSignTouched(signedIn); }));
    addChild(mSignButton, 1);
    ScreenLayout::setText(mSignInLabel,
                          signedIn ? "You are signed into Google Play" : "Please sign-in to Google Play");
    mSignButton->setVisible(true);
    mSignButton->setEnabled(true);
    mSignButton->setTouchEnabled(true);
    ScreenLayout::show(mSignInLabel, true);
}

void TrophyScene::placeButtons() {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    auto above = [&](Node* button, Label* caption, float fallbackX) {
        const float x = caption ? caption->getPositionX() : origin.x + fallbackX * visible.width;
        button->setPosition(x, origin.y + SERVICE_BUTTON_Y * visible.height);
    };
    above(mLeaderboardsButton, mGameCenter, 0.3f);
    above(mAchievementsButton, mAchievements, 0.7f);
    mSignButton->setPosition(origin.x + SIGN_BUTTON_X * visible.width,
                             origin.y + SIGN_BUTTON_Y * visible.height);
}

void TrophyScene::resizeImages() {
    ScreenLayout::scaleImagesIn(this);
}

void TrophyScene::resizeFonts() {
    ScreenLayout::scaleLabelsIn(this, TypeScale::factor());
}

void TrophyScene::onSignTouched(bool signedIn) {
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
    if (signedIn) {
        log("Signing out");
        NativeUtils::signOut();
    } else {
        log("Signing in");
        NativeUtils::signIn();
    }
    // The state is read again only on the next entry.
    mSignButton->setVisible(false);
    mSignButton->setEnabled(false);
    mSignButton->setTouchEnabled(false);
    ScreenLayout::show(mSignInLabel, false);
}

void TrophyScene::flashGameCenter(bool on) {
    if (on) {
        pulse(mLeaderboardsButton, 1.0f);
        pulse(mAchievementsButton, 0.75f);
        return;
    }
    stopPulse(mLeaderboardsButton);
    stopPulse(mAchievementsButton);
}

void TrophyScene::onBackSelected(Ref* /*sender*/) {
    if (mLeaving)
        return;
    mLeaving = true;
    MusicManager::getInstance()->playSoundEffect(MusicManager::CLICK);
    sharedInstance = nullptr;
    ScreenLayout::replaceWithoutTransition(MainMenuScene::scene());
}

void TrophyScene::onKeyReleased(int keyCode) {
    if (Director::getInstance()->isInTransition())
        return;
    if (keyCode == static_cast<int>(KeyCode::KEY_BACK) || keyCode == static_cast<int>(KeyCode::KEY_BACKSPACE))
        onBackSelected(this);
}
