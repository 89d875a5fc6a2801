/*
 * Plays a level through key presses and checks the word being spelled, the used words, the shuffle
 * stock and the pause state that follow. Its helpers send the keys and then advance the screen by
 * one step, so the expectations read what the screen made of them. The tests call startLevel
 * before sending input, and the last one calls the app delegate directly to stand for a lost
 * window focus.
 */
#include "PlayScreenFixture.h"

#include "app/AppDelegate.h"
#include "play/KeyboardPlay.h"
#include "support/KeyPress.h"

#include "engine/EventListenerKeyboard.h"

using namespace engine;
using playtest::PlayScreenTest;

namespace {

class KeyboardPlayTest : public PlayScreenTest {
protected:
    void key(KeyCode code) {
        testsupport::pressKey(code);
        step(1);
    }
    void type(const std::string& letters) {
        testsupport::typeKeys(letters);
        step(1);
    }
    std::string word() const { return screen()->getWord().getWordString(); }
    // A new level, past the bank's load.
    void startLevel() {
        ASSERT_NE(start(), nullptr);
        stepSeconds(1.1f);
    }
};

TEST_F(KeyboardPlayTest, LettersTakeFreeTilesBackspaceTakesTheLastBackAndEnterConfirms) {
    startLevel();
    type("plan");
    EXPECT_EQ(word(), "PLAN");
    type("pz");
    EXPECT_EQ(word(), "PLAN") << "no free P left and no Z in the bank";
    key(KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(word(), "PLA");
    // Backspace has freed the N tile, so this letter can be taken again: PLA plus N gives the PLAN
    // that Enter confirms.
    type("n");
    key(KeyCode::KEY_ENTER);
    EXPECT_EQ(screen()->getUsedWords(), std::vector<std::string>{"PLAN"});
    EXPECT_EQ(word(), "");

    // The word is empty from here on, so both keys meet their edge case.
    key(KeyCode::KEY_ENTER);
    key(KeyCode::KEY_BACKSPACE);
    // This test program has no main menu to go to: leaving says so in the log.
    const char* leaving = "The main menu is not available";
    // Checked before Escape is pressed: Escape logs this same text, and afterwards the two keys
    // could not be told apart.
    EXPECT_FALSE(logContains(leaving)) << "Backspace with no word never leaves the level";
    EXPECT_FALSE(visible("strike1")) << "Enter with no word confirms nothing";
    key(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(logContains(leaving)) << "Escape is the back key";
}

TEST_F(KeyboardPlayTest, SpaceShufflesWhenAShuffleCanBeUsed) {
    startLevel();
    const Consumables& inventory = screen()->getConsumables();
    const int before = inventory.getNumberAvailable(Consumables::SHUFFLE);
    ASSERT_GT(before, 0);
    key(KeyCode::KEY_SPACE);
    EXPECT_EQ(screen()->getConsumables().getNumberAvailable(Consumables::SHUFFLE), before - 1)
        << "Space spends a shuffle as its tile does";
}

TEST_F(KeyboardPlayTest, KeysStopWhereTouchesStop) {
    startLevel();
    tapNode(node("pauseButton"));
    ASSERT_TRUE(screen()->isPaused());
    type("plan");
    EXPECT_EQ(word(), "") << "the board sleeps under the pause panel, for keys too";
}

TEST_F(KeyboardPlayTest, LosingFocusPausesASoloLevelOnly) {
    startLevel();
    AppDelegate app;
    app.applicationDidLoseFocus();
    EXPECT_TRUE(screen()->isPaused());
    EXPECT_TRUE(visible("resumeBG"));
    app.applicationDidLoseFocus();
    EXPECT_TRUE(screen()->isPaused()) << "a second loss leaves it paused";

    // The level has to run again first, or the pause left from above would fail the versus check
    // whatever the mode does.
    tapNode(node("resumeButton"));
    mSharedGameData.setMode(GameData::VERSUS_MODE);
    app.applicationDidLoseFocus();
    EXPECT_FALSE(screen()->isPaused());
    mSharedGameData.setMode(GameData::FREE_PLAY_MODE);
}

} // namespace
