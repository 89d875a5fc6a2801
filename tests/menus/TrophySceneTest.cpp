/*
 * Checks the trophy screen signed out and signed in, its calls to the platform's game services,
 * the pulsing of its buttons and the way back to the menu. enter() puts the screen on stage
 * through the shared fixture, and the tests then tap its buttons and read the recorded native
 * calls and the log.
 */
#include "MenuTestSupport.h"

#include "menus/TrophyScene.h"

#include "engine/Button.h"
#include "engine/Label.h"

using namespace engine;
using menutest::MenuScreenTest;

namespace {

class TrophyTest : public MenuScreenTest {
protected:
    TrophyScene* enter() {
        show(TrophyScene::scene());
        return built(TrophyScene::sharedInstance, "the trophy screen");
    }
};

TEST_F(TrophyTest, SignedOutOffersSignInAndHidesItOnceTouched) {
    TrophyScene* screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(find<Label>("gameCenter")->getString(), "Leaderboards");
    EXPECT_EQ(screen->getSignInLabel()->getString(), "Please sign-in to Google Play");
    ASSERT_NE(screen->getSignButton(), nullptr);
    EXPECT_EQ(screen->getSignButton()->getImageName(), "sign_in.png");
    tap(screen->getSignButton());
    EXPECT_TRUE(called("gameServicesSignIn"));
    EXPECT_TRUE(logContains("Signing in"));
    EXPECT_FALSE(screen->getSignButton()->isVisible());
    EXPECT_FALSE(screen->getSignInLabel()->isVisible());
    // Forgets the first tap's call, so a sign-in found below could only come from the second tap.
    mNativeCalls.clear();
    tap(screen->getSignButton());
    EXPECT_FALSE(called("gameServicesSignIn")) << "a hidden button takes no touch";
}

TEST_F(TrophyTest, SignedInOffersSignOut) {
    // Set before enter(), so the screen is built for a player already signed in.
    mSignedIn = true;
    TrophyScene* screen = enter();
    EXPECT_EQ(screen->getSignInLabel()->getString(), "You are signed into Google Play");
    EXPECT_EQ(screen->getSignButton()->getImageName(), "sign_out.png");
    tap(screen->getSignButton());
    EXPECT_TRUE(called("gameServicesSignOut"));
}

TEST_F(TrophyTest, ServiceButtonsPulseAndCallTheNativeServices) {
    TrophyScene* screen = enter();
    // These 58 frames bring the pulse near its lowest point, and 60 more bring it back near its
    // highest.
    stepSeconds(0.97f);
    EXPECT_LT(screen->getLeaderboardsButton()->getOpacity(), 60);
    stepSeconds(1.0f);
    EXPECT_GT(screen->getLeaderboardsButton()->getOpacity(), 240);
    tap(screen->getLeaderboardsButton());
    tap(screen->getAchievementsButton());
    EXPECT_TRUE(called("showLeaderboards"));
    EXPECT_TRUE(called("showAchievements"));
    screen->flashGameCenter(false);
    const uint8_t held = screen->getAchievementsButton()->getOpacity();
    stepSeconds(0.5f);
    EXPECT_EQ(screen->getAchievementsButton()->getOpacity(), held);
}

TEST_F(TrophyTest, BackKeyReturnsToTheMainMenuInOneStep) {
    enter();
    backKey();
    step(1);
    EXPECT_EQ(screenClass(), "MainMenuScene");
    // The shared pointer has to be cleared with the screen, or it would outlive what it points to.
    EXPECT_EQ(TrophyScene::sharedInstance, nullptr);
}

} // namespace
