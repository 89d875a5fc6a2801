/*
 * Drives the main menu as a player would, by taps, back key presses and stepped frames, and checks
 * what is then visible, stored, played or asked of the platform. Tests build the menu with enter()
 * and may do so again to see what a second visit keeps. Settings the menu is built from, such as
 * the picture factors and the social page, are put in place before enter(). Time moves only when
 * frames are stepped, so a change of screen is checked after stepping past its transition.
 */
#include "MenuTestSupport.h"

#include "BuildSettings.h"
#include "app/MusicManager.h"
#include "dialogs/DialogBox.h"
#include "menus/MainMenuScene.h"
#include "model/Consumables.h"
#include "play/GameScene.h"
#include "results/LevelClearedScene.h"
#include "ui/ScreenLayout.h"

#include "engine/Button.h"
#include "engine/MenuItemImage.h"
#include "engine/TransitionFade.h"

using namespace engine;
using menutest::MenuScreenTest;

namespace {

constexpr const char* SOCIAL_PAGE = "https://social.example.org/quillory";

class MainMenuTest : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        ::setenv("QUILLORY_SOCIAL_PAGE", SOCIAL_PAGE, 1);
    }
    // The variable belongs to the whole process, so it is removed here or later tests would find
    // the social page still set. A test that already removed it loses nothing, as unsetenv accepts
    // a missing name.
    void TearDown() override {
        ::unsetenv("QUILLORY_SOCIAL_PAGE");
        MenuScreenTest::TearDown();
    }
    // May be called more than once in a test: show() replaces the running scene, so nodes and
    // items looked up before belong to the earlier menu and have to be looked up again.
    MainMenuScene* enter() {
        show(MainMenuScene::scene());
        return built(MainMenuScene::sharedScene(), "the main menu");
    }
    // False for a hidden node and also for one that does not exist, so a misspelt name passes an
    // EXPECT_FALSE unnoticed.
    bool visible(const std::string& name) const {
        const Node* node = find(name);
        return node && node->isEffectivelyVisible();
    }
    bool played(const std::string& prefix) const {
        for (const std::string& call : AudioEngine::getInstance().getRecordedCalls()) {
            // Matches at position 0 only, so a call recorded with further arguments after the
            // prefix still counts.
            if (call.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
};

TEST_F(MainMenuTest, EntryRecordsTheScreenAndResetsHints) {
    UserDefault& settings = UserDefault::getInstance();
    // Both values differ from what entering must write, so the checks cannot pass on leftovers: 3
    // has to move to LAST_SCREEN while CURRENT_SCREEN becomes 0, and hints has to rise from 0 to
    // 3.
    settings.setIntegerForKey("CURRENT_SCREEN", 3);
    settings.setIntegerForKey("hints", 0);
    enter();
    EXPECT_EQ(setting("CURRENT_SCREEN"), 0);
    EXPECT_EQ(setting("LAST_SCREEN"), 3);
    EXPECT_EQ(setting("hints"), 3);
    EXPECT_TRUE(called("showAd"));
    EXPECT_FALSE(visible("htmlBar"));
    EXPECT_FALSE(visible("htmlButton"));
    enter();
    EXPECT_EQ(setting("LAST_SCREEN"), 0);
}

TEST_F(MainMenuTest, ANewPlayerGetsTheMenusGrantOnceAndKeepsItIntoPlay) {
    ASSERT_FALSE(Consumables().isInitialized());
    enter();
    Consumables granted;
    ASSERT_TRUE(granted.isInitialized());
    EXPECT_EQ(granted.getStars(Consumables::ALL), 2);
    EXPECT_EQ(granted.getApples(Consumables::ALL), 5);
    EXPECT_EQ(granted.getStars(Consumables::FREE), 2);
    EXPECT_EQ(granted.getApples(Consumables::FREE), 5);
    for (int item = Consumables::TUTOR; item <= Consumables::HALL_PASS; ++item)
        EXPECT_EQ(granted.getNumberAvailable(static_cast<Consumables::Item>(item)), 10) << item;

    // Spent since: coming back to the menu, or on to the play screen, grants nothing more.
    granted.buyItem(Consumables::SHUFFLE);
    // The purchase reaches the objects built later through the saved state, so it is written
    // before the menu is entered again.
    granted.writeToDisk();
    enter();
    tap(itemFor("onFreeSelected:"));
    tap(itemFor("onStartSelected:"));
    stepSeconds(2.5f);
    ASSERT_EQ(screenClass(), "GameScene");
    Consumables later;
    ASSERT_TRUE(later.isInitialized());
    // The SHUFFLE bought above took 3 of the 5 apples and no stars, and raised its count from 10
    // to 11. A second grant on either screen would disturb these totals.
    EXPECT_EQ(later.getApples(Consumables::ALL), 2);
    EXPECT_EQ(later.getStars(Consumables::ALL), 2);
    EXPECT_EQ(later.getNumberAvailable(Consumables::SHUFFLE), 11);
}

TEST_F(MainMenuTest, ChoosingAModeHighlightsItAndShowsTheStartControls) {
    enter();
    EXPECT_TRUE(visible("freeMode")) << "solo is the initial mode";
    EXPECT_FALSE(visible("startButton"));
    tap(itemFor("onVsSelected:"));
    EXPECT_EQ(mSharedGameData.getMode(), GameData::VERSUS_MODE);
    EXPECT_TRUE(visible("vsMode"));
    EXPECT_FALSE(visible("freeMode"));
    EXPECT_TRUE(visible("startButton"));
    EXPECT_FALSE(visible("resumeButton"));
    tap(itemFor("onFreeSelected:"));
    EXPECT_EQ(mSharedGameData.getMode(), GameData::FREE_PLAY_MODE);
    EXPECT_TRUE(visible("freeMode"));
    EXPECT_TRUE(visible("resumeButton"));
    EXPECT_TRUE(played("playEffect click.mp3"));
}

TEST_F(MainMenuTest, TheChosenModeButtonLooksChosenAndTheOtherDoesNot) {
    enter();
    const auto face = [this](const char* selector) {
        auto* item = dynamic_cast<MenuItemImage*>(itemFor(selector));
        return item ? item->getImageName() : std::string("none");
    };
    // The tick stands on the chosen button's top edge, inside its width.
    const auto markOn = [this](const char* mark, const char* selector) {
        const Node* tick = find(mark);
        const MenuItem* button = itemFor(selector);
        if (!tick || !button || !tick->isEffectivelyVisible())
            return false;
        // For a box from x 200 to 300 with its top at y 150, the tick has to lie between x 250 and
        // 300, the right half, and within 1 of y 150. Box and position are compared directly, so
        // both have to be in the same coordinate space.
        const Rect box = button->getBoundingBox();
        const Vec2 at = tick->getPosition();
        return at.x > box.getMidX() && at.x < box.getMaxX() && std::fabs(at.y - box.getMaxY()) < 1.0f;
    };
    // The second round starts after both buttons have changed once, so it shows that the pictures
    // and ticks can go back and forth and not just change the first time.
    for (int round = 0; round < 2; ++round) {
        tap(itemFor("onVsSelected:"));
        EXPECT_EQ(face("onVsSelected:"), "btn_versus.png");
        EXPECT_EQ(face("onFreeSelected:"), "btn_solo_off.png");
        EXPECT_TRUE(markOn("vsMode", "onVsSelected:"));
        EXPECT_FALSE(visible("freeMode"));
        tap(itemFor("onFreeSelected:"));
        EXPECT_EQ(face("onFreeSelected:"), "btn_solo.png");
        EXPECT_EQ(face("onVsSelected:"), "btn_versus_off.png");
        EXPECT_TRUE(markOn("freeMode", "onFreeSelected:"));
        EXPECT_FALSE(visible("vsMode"));
    }
    // Coming back to the menu shows the mode last chosen.
    tap(itemFor("onVsSelected:"));
    enter();
    EXPECT_EQ(face("onVsSelected:"), "btn_versus.png");
    EXPECT_EQ(face("onFreeSelected:"), "btn_solo_off.png");
}

TEST_F(MainMenuTest, StartResumeAndTheSchoolStandClearOfTheBoardAndOfEachOther) {
    // Picture factors of the 1080x1920 design, a 4:3 tablet laid out for it (small pictures, little
    // room under the board) and a large tablet (large pictures).
    for (const auto& [scaleX, scaleY] :
         {std::pair{1.0f, 1.0f}, std::pair{0.711f, 0.533f}, std::pair{1.15f, 1.15f}}) {
        UserDefault::getInstance().setFloatForKey("scaleX", scaleX);
        UserDefault::getInstance().setFloatForKey("scaleY", scaleY);
        enter();
        tap(itemFor("onFreeSelected:"));
        // Looked up after the tap on solo, because START and RESUME are shown only once that mode
        // is chosen, and again in each round, because enter() replaces the nodes.
        const std::pair<const char*, const Node*> parts[] = {{"board", find("messageBox")},
                                                             {"START", itemFor("onStartSelected:")},
                                                             {"RESUME", itemFor("onResumeSelected:")},
                                                             {"school", find("schoolhouse")},
                                                             {"trophy", find("trophyButton")},
                                                             {"share", find("socialButton")}};
        const Size screen = Director::getInstance()->getVisibleSize();
        // Each part is held against the ones after it, so the six parts give 15 pairs and none is
        // compared twice or with itself.
        for (size_t i = 0; i < std::size(parts); ++i) {
            const auto& [name, node] = parts[i];
            ASSERT_TRUE(node && node->isEffectivelyVisible()) << name << " at " << scaleY;
            const Rect box = node->getBoundingBox();
            EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= screen.width && box.getMinY() >= 0)
                << name << " leaves the screen at " << scaleY << ": " << box.getMinX() << "," << box.getMinY()
                << " " << box.size.width << "x" << box.size.height << " of " << screen.width;
            for (size_t j = i + 1; j < std::size(parts); ++j)
                EXPECT_FALSE(box.intersectsRect(parts[j].second->getBoundingBox()))
                    << name << " on " << parts[j].first << " at " << scaleY;
        }
    }
}

TEST_F(MainMenuTest, VersusWithoutATournamentServiceTellsThePlayer) {
    enter();
    tap(itemFor("onVsSelected:"));
    tap(itemFor("onStartSelected:"));
    // Longer than the 1.2 seconds in which a solo start reaches the play screen, so a page turn
    // begun by mistake would have shown itself by now.
    stepSeconds(1.5f);
    EXPECT_EQ(screenClass(), "MainMenuScene");
    ASSERT_TRUE(visible("versusDialog"));
    backKey();
    EXPECT_FALSE(visible("versusDialog")) << "the back key closes the message first";
    EXPECT_FALSE(Director::getInstance()->isEnding());
}

TEST_F(MainMenuTest, OpenVersusMessageTakesEveryTouchUntilClosed) {
    enter();
    tap(itemFor("onVsSelected:"));
    tap(itemFor("onStartSelected:"));
    ASSERT_TRUE(visible("versusDialog"));
    mNativeCalls.clear();
    // Everything under the message, and the bare background.
    for (Node* under : std::vector<Node*>{itemFor("onFreeSelected:"), itemFor("onResumeSelected:"),
                                          find("trophyButton"), find("muteButton"), find("socialButton")})
        tap(under);
    tapAt(Vec2(5, 5));
    stepSeconds(1.5f);
    // Each check answers for some of the taps: the screen for RESUME and the trophy, the mode for
    // solo, the mute state for the mute button and the opened addresses for the social button.
    EXPECT_EQ(screenClass(), "MainMenuScene");
    EXPECT_EQ(mSharedGameData.getMode(), GameData::VERSUS_MODE);
    EXPECT_FALSE(MusicManager::getInstance()->isMuted());
    EXPECT_TRUE(WebView::getOpenedAddresses().empty());
    EXPECT_TRUE(visible("versusDialog"));

    auto* dialog = find<DialogBox>("versusDialog");
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getCloseIcon());
    EXPECT_FALSE(visible("versusDialog")) << "its own close icon still works";
    tap(itemFor("onFreeSelected:"));
    EXPECT_EQ(mSharedGameData.getMode(), GameData::FREE_PLAY_MODE) << "and the menu works again";
}

TEST_F(MainMenuTest, OpenSocialPageTakesEveryTouchButItsCloseButton) {
    // Set before the page is opened, so that the first round of taps falls within the load. The
    // second round first steps another 1.2 seconds and taps with the page loaded.
    WebView::setBrowserLoadTime(1.0f);
    enter();
    tap(find("socialButton"));
    ASSERT_TRUE(visible("htmlBar"));
    for (bool loaded : {false, true}) {
        if (loaded)
            stepSeconds(1.2f);
        for (Node* under : std::vector<Node*>{itemFor("onVsSelected:"), find("trophyButton"),
                                              find("muteButton"), find("socialButton")})
            tap(under);
        stepSeconds(1.0f);
        EXPECT_EQ(screenClass(), "MainMenuScene") << loaded;
        EXPECT_EQ(mSharedGameData.getMode(), GameData::FREE_PLAY_MODE) << loaded;
        EXPECT_FALSE(MusicManager::getInstance()->isMuted()) << loaded;
        EXPECT_EQ(WebView::getOpenedAddresses().size(), 1u) << loaded;
    }
    ASSERT_TRUE(visible("htmlButton"));
    tap(find("htmlButton"));
    EXPECT_FALSE(visible("htmlBar"));
    tap(find("trophyButton"));
    stepSeconds(0.9f);
    EXPECT_EQ(screenClass(), "TrophyScene") << "closed, the page lets the menu work again";
}

TEST_F(MainMenuTest, VersusMessageSitsWholeInTheMiddleOfEveryDisplay) {
    // Image factors of a tall phone and of a 4:3 tablet laid out for the tall design.
    for (const auto& [scaleX, scaleY] : {std::pair{1.0f, 1.0f}, std::pair{0.711f, 0.533f}}) {
        UserDefault::getInstance().setFloatForKey("scaleX", scaleX);
        UserDefault::getInstance().setFloatForKey("scaleY", scaleY);
        enter();
        tap(itemFor("onVsSelected:"));
        tap(itemFor("onStartSelected:"));
        const Node* dialog = find("versusDialog");
        ASSERT_NE(dialog, nullptr);
        const Rect box = dialog->getBoundingBox();
        const Size screen = Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(box.getMidX(), screen.width / 2, 1.0f) << scaleX;
        EXPECT_NEAR(box.getMidY(), screen.height / 2, 1.0f) << scaleX;
        EXPECT_GE(box.getMinX(), 0.0f);
        EXPECT_LE(box.getMaxX(), screen.width);
        // The second display has unequal factors, 0.711 and 0.533, so a dialog scaled by each
        // along its own axis would fail here.
        EXPECT_FLOAT_EQ(dialog->getScaleX(), dialog->getScaleY()) << "text keeps its shape";
    }
}

TEST_F(MainMenuTest, SoloStartTurnsThePageToThePlayScreen) {
    enter();
    tap(itemFor("onFreeSelected:"));
    tap(itemFor("onStartSelected:"));
    EXPECT_TRUE(Director::getInstance()->isDepthTest());
    stepSeconds(1.2f);
    EXPECT_EQ(screenClass(), "GameScene");
}

TEST_F(MainMenuTest, BackKeyClosesTheSocialPageThenAsksBeforeQuitting) {
    enter();
    tap(find("socialButton"));
    ASSERT_EQ(WebView::getOpenedAddresses().size(), 1u);
    EXPECT_EQ(WebView::getOpenedAddresses().back(), SOCIAL_PAGE);
    EXPECT_TRUE(visible("htmlBar"));
    EXPECT_TRUE(called("hideAd"));
    // The fixture's load time is 0, so two frames are enough for the page to count as loaded and
    // the close button to appear.
    step(2);
    EXPECT_TRUE(visible("htmlButton")) << "shown once the page has loaded";
    backKey();
    EXPECT_FALSE(visible("htmlBar"));
    EXPECT_FALSE(visible("htmlButton"));
    EXPECT_FALSE(Director::getInstance()->isEnding());
    backKey(); // nothing open: the menu asks
    ASSERT_NE(find("quitDialog"), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnding());
    backKey(); // the back key on the question stays
    EXPECT_EQ(find("quitDialog"), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnding());
    backKey();
    tap(find("quitKeep")); // so does its close icon
    EXPECT_EQ(find("quitDialog"), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnding());
    backKey();
    tap(find("quitConfirm"));
    EXPECT_TRUE(Director::getInstance()->isEnding());
}

TEST_F(MainMenuTest, WithoutASocialPageThereIsNoSocialButton) {
    ::unsetenv("QUILLORY_SOCIAL_PAGE");
    enter();
    // A page set in the build still counts when the variable is gone, so what to expect depends on
    // the build under test.
    if (*BuildSettings::SOCIAL_PAGE == '\0')
        EXPECT_EQ(find("socialButton"), nullptr);
    else
        EXPECT_TRUE(visible("socialButton")) << "a build with its own page shows it";
    EXPECT_TRUE(visible("trophyButton"));
}

TEST_F(MainMenuTest, CloseButtonAppearsOnlyAfterTheLoad) {
    WebView::setBrowserLoadTime(3.0f);
    enter();
    tap(find("socialButton"));
    // With a load of 3 seconds, 2 seconds in there is progress but no close button; the further
    // 1.5 make 3.5, past the end of the load, and the two change places.
    stepSeconds(2.0f);
    EXPECT_FALSE(visible("htmlButton"));
    EXPECT_TRUE(visible("progressBar"));
    stepSeconds(1.5f);
    EXPECT_TRUE(visible("htmlButton"));
    EXPECT_FALSE(visible("progressBar"));
    tap(find("htmlButton"));
    EXPECT_FALSE(visible("htmlBar"));
}

TEST_F(MainMenuTest, MuteIsRememberedAcrossARestart) {
    enter();
    auto* mute = find<Button>("muteButton");
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->getImageName(), "mute.png");
    tap(mute);
    EXPECT_TRUE(MusicManager::getInstance()->isMuted());
    EXPECT_EQ(mute->getImageName(), "mute_on.png");

    // A new run: the settings come back from disk and the menu is built again.
    Director::destroyInstance();
    UserDefault::destroyInstance();
    AudioEngine::getInstance().clearRecordedCalls();
    enter();
    EXPECT_TRUE(UserDefault::getInstance().getBoolForKey("musicDisabled"));
    EXPECT_EQ(find<Button>("muteButton")->getImageName(), "mute_on.png");
    EXPECT_FALSE(played("playBackgroundMusic"));

    tap(find("muteButton"));
    EXPECT_FALSE(MusicManager::getInstance()->isMuted());
    EXPECT_EQ(find<Button>("muteButton")->getImageName(), "mute.png");
    EXPECT_TRUE(played("playBackgroundMusic"));
}

TEST_F(MainMenuTest, TrophyButtonFadesToTheTrophyScreenInThreeQuartersOfASecond) {
    enter();
    tap(find("trophyButton"));
    // While a transition runs, it is itself the running scene, so the cast tells which kind was
    // chosen.
    auto* fade = dynamic_cast<TransitionFade*>(running());
    ASSERT_NE(fade, nullptr) << "a fade, not a page turn or a cut";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    // The tap has stepped one frame already, so these 42 make 43, about 0.72 seconds; the 6 after
    // them bring it to 49, about 0.82, which puts the end of the 0.75 second fade between the two
    // checks.
    stepSeconds(0.7f);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    stepSeconds(0.1f);
    EXPECT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(screenClass(), "TrophyScene");
}

TEST_F(MainMenuTest, EachScreenRecordsItselfAsTheCurrentScreen) {
    struct Visit {
        const char* screen;
        engine::Scene* (*make)();
        int current;
        int last;
    };
    // The rows form one chain starting from the stored 3. The menu moves the old current value to
    // LAST_SCREEN, giving 0 and 3, while the other two write their own number to both: the play
    // screen leaves 2 and 2, and the results screen 3 and 3, not the 2 before it. Changing the
    // order changes what the last row expects.
    const Visit visits[] = {
        {"MainMenuScene", [] { return MainMenuScene::scene(); }, 0, 3},
        {"GameScene", [] { return GameScene::scene(nullptr); }, 2, 2},
        {"LevelClearedScene", [] { return LevelClearedScene::scene(GameData::GameResults{}); }, 3, 3},
        {"MainMenuScene", [] { return MainMenuScene::scene(); }, 0, 3},
    };
    UserDefault::getInstance().setIntegerForKey("CURRENT_SCREEN", 3);
    for (const Visit& visit : visits) {
        show(visit.make());
        ASSERT_EQ(screenClass(), visit.screen);
        EXPECT_EQ(setting("CURRENT_SCREEN"), visit.current) << visit.screen;
        EXPECT_EQ(setting("LAST_SCREEN"), visit.last) << visit.screen;
    }
}

} // namespace

namespace {

TEST_F(MainMenuTest, BackKeyDuringThePageTurnIntoTheMenuDoesNotQuit) {
    // An empty scene has to be running first, as a page turn needs a screen to turn away from.
    show(Scene::create());
    ScreenLayout::pageTurnTo(MainMenuScene::scene());
    // Ten frames are a sixth of a second, so the key comes while the page is still turning; the
    // 1.2 seconds after it let the turn end and any effect of the key show.
    step(10);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    backKey();
    stepSeconds(1.2f);
    EXPECT_FALSE(Director::getInstance()->isEnding());
    EXPECT_EQ(screenClass(), "MainMenuScene");
}

} // namespace
