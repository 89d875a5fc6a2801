// The power-ups, the locker, the tips, the help and the rules on the real play screen: its layout,
// its touch handlers and the virtual clock.

#include "BuildSettings.h"
#include "ScriptedRandomSource.h"

#include "dialogs/DialogBox.h"
#include "dialogs/HelpOverlay.h"
#include "play/PlayScreenFixture.h"
#include "powerups/BellCountdown.h"
#include "powerups/Lock.h"
#include "powerups/PowerUps.h"
#include "ui/CustomSprite.h"
#include "ui/TypeScale.h"

#include "engine/Button.h"
#include "engine/CheckBox.h"
#include "engine/ControlPotentiometer.h"

using namespace playtest;
using engine::Node;

namespace {

// Helpers for spending, buying and refusing on the real screen. They look the screen up again on
// each call, so they keep working after a test starts or resumes another level. An ASSERT inside a
// helper leaves only that helper, and the test itself goes on.
class PowerUpsScreenTest : public PlayScreenTest {
protected:
    int count(Consumables::Item item) const { return screen()->getConsumables().getNumberAvailable(item); }
    // The message dialog's text, "" when none shows.
    std::string dialogText() const {
        // Both the dialog and its label can be null, so a test can compare the text without
        // checking first that a message is open.
        DialogBox* dialog = screen()->getMessageDialog().getDialog();
        return dialog && dialog->getLabel() ? dialog->getLabel()->getString() : "";
    }
    void closeDialog() {
        DialogBox* dialog = screen()->getMessageDialog().getDialog();
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getCloseIcon());
    }
    void openLocker() {
        tapNode(node("lockerSprite"));
        ASSERT_TRUE(screen()->isLockerOpen());
    }
    // The dial runs against the segment numbers: segment = 7 - value, so 5.0 chooses segment 2 and
    // 1.0 chooses segment 6.
    void turnDialTo(float value) { screen()->getLocker().getLock()->getControl()->setValue(value); }
    // This button has two uses: it buys the chosen segment's item, or closes the locker when no
    // segment is chosen.
    void pressCentreButton() { tapNode(screen()->getLocker().getLock()->getButton()); }
    // A strike from a non-word; the X shows.
    void strikeWithNonWord() {
        spellAndConfirm("PL");
        ASSERT_TRUE(visible("bigX"));
    }
    // Writes to the settings store, so it has to run before start() for the screen to see the
    // amounts. Each item is set to 2 as well, which makes one purchase show as 3.
    void setInventory(int apples, int stars) {
        engine::UserDefault& settings = engine::UserDefault::getInstance();
        // The total adds up free, purchased and earned amounts. Zeroing the other two makes the
        // free amount the whole total.
        for (const char* key : {"PURCHASED_APPLES", "EARNED_APPLES", "PURCHASED_STARS", "EARNED_STARS"})
            settings.setIntegerForKey(key, 0);
        settings.setIntegerForKey("FREE_APPLES", apples);
        settings.setIntegerForKey("FREE_STARS", stars);
        for (int item = 0; item < Consumables::NUM_ITEMS; ++item)
            settings.setIntegerForKey(Consumables::itemKey(static_cast<Consumables::Item>(item)), 2);
    }
};

} // namespace

TEST_F(PowerUpsScreenTest, HintTouchSpendsOneAndMarksTheLongestWordWhileTheBusCarriesTheBulb) {
    start();
    tapNode(node("hintTile"));
    // The fixture gives ten of each item. The hint is charged on touch, before the bus has
    // crossed, and both the board's count and the help's follow.
    EXPECT_EQ(count(Consumables::HINT), 9);
    EXPECT_EQ(text("hintIconCount"), "9");
    EXPECT_EQ(text("hintIconCountHelp"), "9");
    // PLANETS is the longest word left that is not the required one.
    int numbered = 0;
    // Every tile turns green because PLANETS uses all seven letters, but only two of them also
    // show their number.
    for (int i = 0; i < GameScene::NUM_TILES; ++i) {
        Letter* tile = screen()->getTile(i);
        EXPECT_TRUE(tile->isGreen());
        numbered += tile->getNumberLabel()->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(numbered, 2);
    Carrier& carrier = screen()->getPowerUps().getCarrier();
    EXPECT_TRUE(carrier.isBusy());
    EXPECT_EQ(carrier.getTag(), Carrier::HINT_TAG);
    // The tiles of the hint family stay off until a word is confirmed.
    tapNode(node("shuffleTile"));
    // Two things hold the shuffle back at this point: the bus is still crossing, and the hint's
    // marks are on the board.
    EXPECT_EQ(count(Consumables::SHUFFLE), 10);
    stepSeconds(1.1f);
    EXPECT_FALSE(carrier.isBusy());
    EXPECT_EQ(carrier.getTag(), Carrier::NO_TAG);
    // Confirming a word, even one other than the hinted word, brings the dimmed tiles back to full
    // opacity.
    spellAndConfirm("ANT");
    EXPECT_TRUE(dynamic_cast<CustomSprite*>(node("hintTile"))->isEnabled());
    EXPECT_EQ(node("hintTile")->getOpacity(), 255);
}

TEST_F(PowerUpsScreenTest, ShuffleReordersTheTilesWhenTheBusHasCrossed) {
    // Fixes the random draws for the length of the test, so the shuffle gives the same order on
    // each run.
    InstalledRandomSource random({}, 99);
    start();
    spell("PL");
    tapNode(node("shuffleTile"));
    EXPECT_EQ(count(Consumables::SHUFFLE), 9);
    // The item is gone but the letters have not moved: the new order comes only when the bus has
    // crossed, about a second later.
    EXPECT_EQ(screen()->getLetterBank().getString(), "PLANETS");
    stepSeconds(1.05f);
    const std::string shuffled = screen()->getLetterBank().getString();
    // Sorting both sides compares the letters without their order, so a lost or doubled letter
    // would fail even though the order is meant to change.
    std::string sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "AELNPST");
    EXPECT_NE(shuffled, "PLANETS");
    EXPECT_EQ(mSharedGameData.getShuffledLetterBank(), shuffled);
    EXPECT_EQ(screen()->getWord().size(), 0) << "the word in progress went home first";
    // The tile must show the new bank's letter, not just the stored string, or a touch would spell
    // something other than what is seen.
    EXPECT_EQ(screen()->getTile(0)->getLetterLabel()->getString(), std::string(1, shuffled[0]));
}

TEST_F(PowerUpsScreenTest, TutorAfterTheRequiredWordWasFoundRefusesWithItsReason) {
    start();
    // PLANET is the required word that the tutor would help with, so once it is found there is
    // nothing left to spend a tutor on.
    spellAndConfirm("PLANET");
    stepSeconds(2.1f);
    tapNode(node("tutorTile"));
    EXPECT_EQ(dialogText(), g_lockerDialogData[REQUIRED_WORD_ALREADY_FOUND].text);
    EXPECT_EQ(count(Consumables::TUTOR), 10);
    // While the message shows, nothing else can be used, and the tiles do not answer.
    tapNode(node("hintTile"));
    // The open message blocks both the power-ups and the letters, and closing it gives the board
    // back without any other step.
    EXPECT_EQ(count(Consumables::HINT), 10);
    tapTile(tileFor('A'));
    EXPECT_EQ(screen()->getWord().size(), 0);
    closeDialog();
    EXPECT_FALSE(screen()->isDialogOpen());
    tapTile(tileFor('A'));
    EXPECT_EQ(screen()->getWord().size(), 1);
}

TEST_F(PowerUpsScreenTest, EraserWithoutAStrikeKeepsItsItemAndWithOneWipesIt) {
    start();
    tapNode(node("eraserTile"));
    EXPECT_EQ(dialogText(), g_lockerDialogData[NO_STRIKE_TO_ERASE].text);
    // A refusal has to come before the charge, so the count is still ten.
    EXPECT_EQ(count(Consumables::ERASER), 10);
    closeDialog();

    strikeWithNonWord();
    // Touching the X ends its display early, so the eraser can be used at once. The strike itself
    // remains.
    tapNode(node("bigX"));
    ASSERT_EQ(mSharedGameData.getNumStrikes(), 1);
    tapNode(node("eraserTile"));
    EXPECT_EQ(count(Consumables::ERASER), 9);
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1) << "the strike goes when the eraser reaches it";
    // One second for the bus, then four steps of 0.4 seconds, makes 2.6 seconds; the last 0.05
    // puts the check just past the end.
    stepSeconds(1.0f + 4 * 0.4f + 0.05f);
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
    EXPECT_FALSE(visible("strike1"));
    // The saved level must agree with the board, or resuming it would bring the erased strike
    // back.
    EXPECT_EQ(resumeRow().at(0).at(0), "0");
}

TEST_F(PowerUpsScreenTest, BellCountsTenTicksOfOneAndAHalfSecondsWithTheLevelTimerStopped) {
    start();
    // Just past the first tick, so the level's clock stands at 59 with almost a full second to go
    // before 58.
    stepSeconds(1.02f);
    ASSERT_EQ(text("gameTimer"), "59");
    tapNode(node("bellTile"));
    EXPECT_EQ(count(Consumables::BELL), 9);
    EXPECT_TRUE(visible("bonusTimer"));
    EXPECT_EQ(text("bonusTimer"), "10");
    // One tick lasts 1.5 seconds: at 1.45 the bell still shows 10, and at 1.55 it shows 09.
    stepSeconds(1.45f);
    EXPECT_EQ(text("bonusTimer"), "10");
    stepSeconds(0.1f);
    EXPECT_EQ(text("bonusTimer"), "09");
    tapNode(node("bellTile"));
    EXPECT_EQ(dialogText(), g_lockerDialogData[BELL_ALREADY_ACTIVE].text);
    EXPECT_EQ(count(Consumables::BELL), 9);
    closeDialog();
    // 1.55 + 13.4 = 14.95 seconds, just short of the tenth tick at 15. The next 0.1 crosses it,
    // and the level's clock has stood at 59 throughout.
    stepSeconds(13.4f);
    EXPECT_EQ(text("bonusTimer"), "01");
    EXPECT_EQ(text("gameTimer"), "59");
    stepSeconds(0.1f);
    EXPECT_EQ(text("bonusTimer"), "00");
    EXPECT_FALSE(visible("bonusTimer"));
    // The level's clock takes over from the bell by itself, so one more second brings 58.
    stepSeconds(1.0f);
    EXPECT_EQ(text("gameTimer"), "58");
}

TEST_F(PowerUpsScreenTest, ClosingTheLockerLeavesTheClockToARunningBell) {
    start();
    stepSeconds(1.02f);
    tapNode(node("bellTile"));
    stepSeconds(1.05f); // the bus has crossed
    openLocker();
    // Closing the locker normally starts the clock again. Here it must not, because the bell
    // stopped the clock first and is still counting.
    pressCentreButton(); // no segment chosen: closes
    ASSERT_FALSE(screen()->isLockerOpen());
    stepSeconds(3.0f);
    EXPECT_EQ(text("gameTimer"), "59") << "the bell still holds the clock";
    EXPECT_TRUE(visible("bonusTimer"));
    // Since the bell was touched 1.05 + 3 + 12 = 16.05 seconds have been stepped. The bell takes
    // 15 of them, and the remaining 1.05 give the level's clock one tick, from 59 to 58.
    stepSeconds(12.0f); // the bell's ten ticks end, then the clock goes on
    EXPECT_FALSE(visible("bonusTimer"));
    EXPECT_EQ(text("gameTimer"), "58");
}

TEST_F(PowerUpsScreenTest, DimmedHintTutorAndShuffleTilesSpendNothing) {
    start();
    tapNode(node("hintTile"));
    ASSERT_EQ(count(Consumables::HINT), 9);
    stepSeconds(1.05f); // the bus has crossed; the three tiles stay dimmed until a word is confirmed
    // The shuffle's message must be closed inside the loop, as an open dialog would block the next
    // tile for a different reason than the one tested.
    for (const char* tile : {"tutorTile", "shuffleTile", "hintTile"}) {
        tapNode(node(tile));
        if (std::string(tile) == "shuffleTile") { // the shuffle says why
            EXPECT_EQ(dialogText(), g_lockerDialogData[HINT_MARKS_SHOWING].text);
            closeDialog();
        }
        stepSeconds(1.05f); // any bus a touch sent has crossed before the next
    }
    // The hint stays at nine, showing that the second touch on its own tile was refused as well.
    EXPECT_EQ(count(Consumables::HINT), 9);
    EXPECT_EQ(count(Consumables::TUTOR), 10);
    EXPECT_EQ(count(Consumables::SHUFFLE), 10);
}

TEST_F(PowerUpsScreenTest, TheTutorWaitsUntilNoWordIsBeingSpelled) {
    start();
    // Two letters are on the line but nothing is confirmed, which is enough for the tutor to
    // refuse.
    spell("PL");
    tapNode(node("tutorTile"));
    EXPECT_EQ(count(Consumables::TUTOR), 10);
    // Touching the first letter takes back everything after it too, so a single touch empties the
    // word.
    tapTile(screen()->getWord().getLetterAtIndex(0)); // the word goes home
    ASSERT_EQ(screen()->getWord().size(), 0);
    tapNode(node("tutorTile"));
    EXPECT_EQ(count(Consumables::TUTOR), 9);
}

TEST_F(PowerUpsScreenTest, TouchesWhileTheBusIsOnItsWaySpendNothing) {
    start();
    tapNode(node("bellTile"));
    ASSERT_TRUE(screen()->getPowerUps().getCarrier().isBusy());
    // The bell is in the list although it sent the bus, so a quick double touch must not pay
    // twice.
    for (const char* tile : {"hintTile", "bellTile", "bookTile", "eraserTile"})
        tapNode(node(tile));
    EXPECT_EQ(count(Consumables::HINT), 10);
    EXPECT_EQ(count(Consumables::BELL), 9);
    EXPECT_EQ(count(Consumables::HALL_PASS), 10);
    EXPECT_EQ(dialogText(), g_lockerDialogData[BUS_ON_ITS_WAY].text) << "the refusal says why";
    closeDialog();
    // The crossing lasts about one second, and the message must be closed first since it would
    // refuse the hint by itself.
    stepSeconds(1.05f);
    tapNode(node("hintTile"));
    EXPECT_EQ(count(Consumables::HINT), 9) << "usable again once the bus has crossed";
}

TEST_F(PowerUpsScreenTest, PauseDuringTheBellResumesItsCountdownInWholeSeconds) {
    start();
    stepSeconds(1.02f); // the pause button comes with the clock's first tick
    tapNode(node("bellTile"));
    // 0.05 seconds past the first tick, so an uninterrupted bell would need another 1.45 seconds
    // to reach 08.
    stepSeconds(1.55f);
    ASSERT_EQ(text("bonusTimer"), "09");
    tapNode(node("pauseButton"));
    stepSeconds(5.0f);
    // The pause stops the bell as well as the level's clock, so five seconds change nothing.
    EXPECT_EQ(text("bonusTimer"), "09");
    tapNode(node("resumeButton"));
    // After resuming, a tick lasts one second instead of 1.5. That is why 08 shows after 1.02
    // seconds, and the level's clock still waits at 59.
    stepSeconds(1.02f);
    EXPECT_EQ(text("bonusTimer"), "08");
    EXPECT_EQ(text("gameTimer"), "59");
}

TEST_F(PowerUpsScreenTest, SchoolBusPutsAMultiplierOnAFreeTileAndPlaysItsTimelines) {
    // The first draw picks the multiplier from 2x to 4x, so 1 gives 3x; the second picks the tile.
    // Index 2 is the A in PLANETS.
    InstalledRandomSource random({1, 2}); // multiplier 3 on tile index 2
    start();
    tapNode(node("busTile"));
    EXPECT_EQ(count(Consumables::BUS), 9);
    EXPECT_EQ(screen()->getTile(2)->getMultiplier(), 3);
    // Node names count from one while tile indexes count from zero, so tile index 2 belongs to
    // tile3Multiplier.
    EXPECT_TRUE(visible("tile3Multiplier"));
    EXPECT_EQ(text("tile3Multiplier"), "3x");
    BusTimelines& timelines = screen()->getPowerUps().getTimelines();
    // The queue plays from its back: the bus goes first and is gone after about two seconds,
    // leaving the star, which ends within the next 0.9.
    EXPECT_EQ(timelines.getQueue(), (std::vector<std::string>{"star3", "bus_timeline"}));
    tapNode(node("busTile")); // the bus is still on its way
    EXPECT_EQ(count(Consumables::BUS), 9);
    stepSeconds(2.05f);
    EXPECT_EQ(timelines.getQueue(), (std::vector<std::string>{"star3"}));
    stepSeconds(0.9f);
    EXPECT_FALSE(timelines.isRunning());
    spellAndConfirm("ANT"); // A sits on the 3x tile: 25 x 3
    // The multiplier applies to the whole word once one of its letters sits on the marked tile.
    EXPECT_EQ(mSharedGameData.getTotalScoreInt(), 75);
}

TEST_F(PowerUpsScreenTest, HallPassThrowsOutExactlyOneStrike) {
    start();
    tapNode(node("bookTile"));
    EXPECT_EQ(count(Consumables::HALL_PASS), 9);
    // The pass is in force from the touch, while its book appears only when the bus has crossed.
    EXPECT_TRUE(screen()->isHallPassEnabled());
    stepSeconds(1.05f);
    Node* book = screen()->getPowerUps().getHallPass().getBookIcon();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
    // With no strikes yet, the book waits over the first mark, where the next strike would go.
    EXPECT_NEAR(book->getPositionX(), node("strike1")->getPositionX(), 1.0f);
    // The bus is no longer busy here, so this refusal comes from the pass already in force.
    tapNode(node("bookTile")); // one pass at a time
    stepSeconds(1.0f);
    EXPECT_EQ(screen()->getConsumables().getNumberAvailable(Consumables::HALL_PASS), 9);

    // The X shrinks or turns as it is thrown out. Its scale is kept to check that the next X comes
    // back at its usual size.
    const float xScale = node("bigX")->getScaleX();
    strikeWithNonWord();
    // The strike is not counted even while its X still shows, so nothing has to be taken back
    // later.
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
    stepSeconds(2.05f); // the X's time is up: the bus carries the book across, the X spins away
    EXPECT_TRUE(visible("bigX"));
    // The X's time has already run out. Without a guard, this touch would end the strike twice and
    // could use the pass or restart the clock a second time.
    tapNode(node("bigX")); // a second end of the same strike changes nothing
    // One second for the bus, 4 x 0.3 for the book and 0.5 for the X make 2.7 seconds, with 0.05
    // to spare.
    stepSeconds(1.0f + 4 * 0.3f + 0.5f + 0.05f);
    EXPECT_FALSE(visible("bigX"));
    EXPECT_FALSE(screen()->isHallPassEnabled());
    EXPECT_FALSE(book->isVisible());
    EXPECT_FLOAT_EQ(node("bigX")->getRotation(), 0.0f);
    // The bank holds eight words and none is found, so the message returns to the full number.
    EXPECT_EQ(text("helpMessage"), "8 WORDS TO GO!");
    const std::string clock = text("gameTimer");
    stepSeconds(1.0f);
    EXPECT_NE(text("gameTimer"), clock) << "the level goes on";

    strikeWithNonWord();
    // The book is spent on one strike, so this one counts in the usual way.
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1) << "the pass was used up";
    EXPECT_FLOAT_EQ(node("bigX")->getScaleX(), xScale) << "the next X shows as it was";
}

// The locker, a dialog, the X and the help each keep every power-up tile quiet.
TEST_F(PowerUpsScreenTest, NoPowerUpWhileTheLockerTheXOrTheHelpShows) {
    // Each arrangement puts one blocking panel or mark on a fresh level, and the checks below are
    // the same for all three.
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"locker", [&] { openLocker(); }},
        {"strike", [&] { strikeWithNonWord(); }},
        {"help",
         [&] {
             tapNode(node("helpTile"));
             ASSERT_TRUE(visible("usedWordsBoxHelp"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left in the shared data, such as its strike, so each case
        // starts from ten items and no panel.
        mSharedGameData = GameData();
        start();
        c.arrange();
        // Calls the handler directly, because a covered or hidden tile might not receive a touch
        // at all. This way the power-ups' own check is tested, not just the layout's; the bus tile
        // is then touched the ordinary way too.
        for (const PowerUps::TileEntry& entry : PowerUps::TILES)
            screen()->getPowerUps().handleTouch(node(entry.tile));
        tapNode(node("busTile"));
        for (const PowerUps::TileEntry& entry : PowerUps::TILES)
            EXPECT_EQ(screen()->getConsumables().getNumberAvailable(entry.item), 10) << entry.tile;
        // These refusals are silent, unlike the one for a bus on its way, as something already
        // covers the board or holds it.
        EXPECT_FALSE(screen()->getMessageDialog().isShown());
    }
}

TEST(HelpTextsTest, SayWhatThePowerUpsDo) {
    // The tile names and the texts are parallel arrays, so a tile's position is also its text's
    // position. An unknown tile gives "", which then fails the search for the expected words.
    auto help = [](const char* tile) {
        for (size_t i = 0; i < HelpOverlay::HELP_TILES.size(); ++i) {
            if (std::string(HelpOverlay::HELP_TILES[i]) == tile)
                return std::string(HelpOverlay::mUsedWordsHints[i]);
        }
        return std::string();
    };
    // Ten ticks of 1.5 seconds are 15; adding 0.5 before the cast rounds to the nearest whole
    // second. Deriving the number keeps the help in step with the bell's constants.
    const int bellSeconds =
        static_cast<int>(BellCountdown::BONUS_SECONDS * BellCountdown::FIRST_TICK_INTERVAL + 0.5f);
    // Each row pairs words the help must contain with words it must not, so a text that holds both
    // the right and the wrong claim still fails.
    const struct {
        const char* tile;
        std::string says;
        std::string never;
    } cases[] = {
        {"bellTileHelp", "by " + std::to_string(bellSeconds) + " seconds", "by 10 seconds"},
        {"busTileHelp", "a multiplier from 2x to 4x", "5x"},
        {"eraserTileHelp", "will erase an existing strike", "will eraser"},
        {"bookTileHelp", "the next strike", "any strike"},
        {"tutorTileHelp", "sky-blue tag", "white tag"},
    };
    for (const auto& c : cases) {
        const std::string text = help(c.tile);
        EXPECT_NE(text.find(c.says), std::string::npos) << c.tile << ": " << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << c.tile << ": " << text;
    }
}

TEST_F(PowerUpsScreenTest, HelpOverlayExplainsEachPowerUpAndStopsTheRound) {
    start();
    stepSeconds(1.02f);
    ASSERT_TRUE(visible("pauseButton"));
    tapNode(node("helpTile"));
    ASSERT_TRUE(visible("usedWordsBoxHelp"));
    EXPECT_FALSE(visible("pauseButton")) << "no pause under the help: its resume would start the clock";
    // rfind with position 0 can match only at the start, so this checks that the introduction
    // opens the text while more may follow it.
    EXPECT_EQ(text("usedWordsHintMsg").rfind(HelpOverlay::INTRODUCTION, 0), 0u);
    EXPECT_NE(text("usedWordsHintMsg").find("Backspace takes the last letter back"), std::string::npos)
        << "the desktop's help lists the keys";
    EXPECT_NE(text("usedWordsHintMsg").find(std::string("Version ") + BuildSettings::VERSION),
              std::string::npos)
        << "the help names the build, as --version does";
    EXPECT_FALSE(screen()->getTile(0)->getTileImage()->isVisible());
    // With the help open, a touch on a help tile explains the power-up instead of using it, and
    // the hint count below confirms that nothing was spent.
    for (size_t i = 0; i < HelpOverlay::HELP_TILES.size(); ++i) {
        tapNode(node(HelpOverlay::HELP_TILES[i]));
        EXPECT_EQ(text("usedWordsHintMsg"), HelpOverlay::mUsedWordsHints[i]) << HelpOverlay::HELP_TILES[i];
    }
    EXPECT_EQ(count(Consumables::HINT), 10);
    tapNode(node("lockerSprite"));
    EXPECT_FALSE(screen()->isLockerOpen());
    // Reading the help costs no time: the clock stands at 59 for these three seconds and reaches
    // 58 one second after closing.
    stepSeconds(3.0f);
    EXPECT_EQ(text("gameTimer"), "59");
    tapNode(node("closeIconHelp"));
    EXPECT_FALSE(visible("usedWordsBoxHelp"));
    EXPECT_FALSE(visible("bookTileHelp"));
    EXPECT_TRUE(screen()->getTile(0)->getTileImage()->isVisible());
    EXPECT_TRUE(visible("pauseButton"));
    stepSeconds(1.0f);
    EXPECT_EQ(text("gameTimer"), "58");
}

// --- locker

TEST_F(PowerUpsScreenTest, LockerOpensFromItsPictureAndStopsTheClock) {
    // The pause button appears with the clock's first tick, so stepping past it lets the later
    // check show that the locker hid the button.
    start();
    stepSeconds(1.02f);
    openLocker();
    EXPECT_TRUE(visible("locker"));
    EXPECT_FALSE(visible("lockerSprite"));
    EXPECT_FALSE(visible("pauseButton"));
    EXPECT_TRUE(screen()->getLocker().getLock()->isVisible());
    EXPECT_EQ(text("helpMessage"), "YOUR LOCKER");
    // The default passed is true, so reading false proves that opening the locker stored the value
    // and the prompt stays away in later levels.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("CLICK_ME", true));
    EXPECT_FALSE(visible("clickMe"));
    stepSeconds(3.0f);
    EXPECT_EQ(text("gameTimer"), "59");
    // The letters are covered, and a touch where one would be must not start a word.
    tapTile(tileFor('P'));
    EXPECT_EQ(screen()->getWord().size(), 0);
}

TEST_F(PowerUpsScreenTest, TheBoardIsOutOfViewWhileTheLockerOrATipHoldsTheClock) {
    // Looks at the parents' visibility too for the tile, since the board may be hidden as a whole
    // while each tile's own flag stays on.
    auto boardShown = [this] {
        return screen()->getTile(0)->getTileImage()->isEffectivelyVisible() && visible("word1") &&
               visible("usedWordsBox");
    };
    start();
    // One found word fills the first line of the notepad, so there is something to hide and to
    // bring back.
    spellAndConfirm("PLAN");
    ASSERT_TRUE(boardShown());
    openLocker();
    EXPECT_FALSE(screen()->getTile(0)->getTileImage()->isEffectivelyVisible());
    EXPECT_FALSE(visible("word1"));
    EXPECT_FALSE(visible("usedWordsBox")) << "the empty notepad would show beside a narrow locker";
    pressCentreButton(); // closes
    EXPECT_TRUE(boardShown());

    // Switching the tips on and starting with new shared data makes the first tip open with the
    // level.
    engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
    mSharedGameData = GameData();
    start();
    ASSERT_TRUE(screen()->getTipDialog().isShown());
    EXPECT_FALSE(screen()->getTile(0)->getTileImage()->isEffectivelyVisible());
    tapNode(screen()->getTipDialog().getDialog()->getCloseIcon());
    EXPECT_TRUE(screen()->getTile(0)->getTileImage()->isEffectivelyVisible());
}

TEST_F(PowerUpsScreenTest, TheBackKeyClosesTheTopPanelBeforeItLeavesTheLevel) {
    // Each case opens one panel and says how to tell that it is open, so the loop can send the
    // same key to each.
    struct Case {
        const char* panel;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const std::vector<Case> cases = {
        {"refusal", [&] { tapNode(node("eraserTile")); }, // no strike to erase
         [&] { return screen()->getMessageDialog().isShown(); }},
        {"tip",
         [&] {
             engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
             mSharedGameData = GameData();
             start();
         },
         [&] { return screen()->getTipDialog().isShown(); }},
        {"help", [&] { tapNode(node("helpTile")); }, [&] { return visible("usedWordsBoxHelp"); }},
        {"locker", [&] { openLocker(); }, [&] { return screen()->isLockerOpen(); }},
        {"pause and rules", [&] { tapNode(node("pauseButton")); }, [&] { return screen()->isPaused(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // Tips are switched off again for each case, because the tip case switches them on. A
        // leftover tip would be the panel that the key closes.
        engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", true);
        mSharedGameData = GameData();
        start();
        stepSeconds(1.02f); // the pause button comes with the first tick
        c.open();
        ASSERT_TRUE(c.isOpen());
        screen()->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
        EXPECT_FALSE(c.isOpen());
        EXPECT_EQ(nextScreenClass(), "GameScene") << "the level stays";
    }
    // Has to come before the last key press: it shows that none of the five presses above went for
    // the menu, which the next one does.
    EXPECT_FALSE(logContains("The main menu is not available"));
    screen()->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr); // nothing open: it leaves
    EXPECT_TRUE(logContains("The main menu is not available")) << "it went for the main menu";
}

// What was paid for and is still in effect survives leaving the level (the back key) and the
// menu's RESUME: each item spent, the level left and resumed, its effect seen on the board.
TEST_F(PowerUpsScreenTest, WhatIsInEffectIsKeptOnLeavingAndResuming) {
    // One function spends the item and one checks its effect; the loop leaves and resumes the
    // level between the two.
    struct Case {
        const char* item;
        std::function<void()> use;
        std::function<void()> expectInEffect;
    };
    // Declared outside the cases because the order seen before leaving is compared after resuming,
    // in another function.
    std::string shuffled;
    const std::vector<Case> cases = {
        {"school bus",
         [&] {
             // The source lasts until this function returns, so the resumed level cannot draw the
             // same values again: its 3x has to come from what was saved.
             InstalledRandomSource random({1, 2}); // 3x on tile index 2
             tapNode(node("busTile"));
             ASSERT_EQ(screen()->getTile(2)->getMultiplier(), 3);
         },
         [&] {
             EXPECT_EQ(screen()->getTile(2)->getMultiplier(), 3);
             EXPECT_TRUE(visible("tile3Multiplier"));
             EXPECT_EQ(text("tile3Multiplier"), "3x");
             spellAndConfirm("ANT"); // A sits on the 3x tile
             EXPECT_EQ(mSharedGameData.getTotalScoreInt(), 75);
         }},
        {"shuffle",
         [&] {
             // Here the source must outlast the crossing, since the letters are drawn into their
             // new order only when the bus arrives.
             InstalledRandomSource random({}, 99);
             tapNode(node("shuffleTile"));
             stepSeconds(1.05f);
             shuffled = screen()->getLetterBank().getString();
             ASSERT_NE(shuffled, "PLANETS");
         },
         [&] { EXPECT_EQ(screen()->getLetterBank().getString(), shuffled); }},
        {"hall pass",
         [&] {
             tapNode(node("bookTile"));
             stepSeconds(1.05f);
         },
         [&] {
             EXPECT_TRUE(screen()->isHallPassEnabled());
             Node* book = screen()->getPowerUps().getHallPass().getBookIcon();
             ASSERT_NE(book, nullptr);
             EXPECT_TRUE(book->isVisible());
             EXPECT_NEAR(book->getPositionX(), node("strike1")->getPositionX(), 1.0f);
             strikeWithNonWord();
             EXPECT_EQ(mSharedGameData.getNumStrikes(), 0) << "the pass throws the strike out";
         }},
        {"bell",
         [&] {
             tapNode(node("bellTile"));
             stepSeconds(1.55f);
             ASSERT_EQ(text("bonusTimer"), "09");
         },
         [&] {
             EXPECT_TRUE(visible("bonusTimer"));
             EXPECT_EQ(text("bonusTimer"), "09");
             const std::string clock = text("gameTimer");
             // A resumed bell ticks once a second, the same as after a pause, so 1.02 seconds
             // bring 08.
             stepSeconds(1.02f);
             EXPECT_EQ(text("bonusTimer"), "08") << "the bell counts on";
             EXPECT_EQ(text("gameTimer"), clock) << "with the level's clock held";
         }},
        {"eraser on its way",
         [&] {
             strikeWithNonWord();
             tapNode(node("bigX"));
             tapNode(node("eraserTile"));
             // Half a second is less than the bus needs, so the level is left with the item paid
             // for and the strike still standing. Resuming must complete the erasure, or the item
             // would be lost.
             stepSeconds(0.5f);
             ASSERT_EQ(mSharedGameData.getNumStrikes(), 1) << "still on its way";
         },
         [&] {
             EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
             EXPECT_FALSE(visible("strike1"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Removes the level saved by the case before and makes an empty store in its place, so
        // RESUME can find only what this case saves.
        std::filesystem::remove(resumeDbPath());
        DatabaseHelper().createDBIfMissing(DatabaseHelper::RESUME_DB, DatabaseHelper::currentPlatform());
        mSharedGameData = GameData();
        start();
        stepSeconds(1.02f);
        c.use();
        // Leaving has to come before the relaunch, which replaces the screen: the checks then run
        // on a board rebuilt from the saved level.
        screen()->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr); // leaves the level
        relaunch(GameScene::Entry::RESUME);
        ASSERT_TRUE(screen()->isBankLoaded());
        c.expectInEffect();
    }
}

TEST_F(PowerUpsScreenTest, DialSegmentsOfferTheirItemOnceEach) {
    start();
    openLocker();
    // 7 - 5 = 2, so the dial stands on the bell. Its price is in apples, and only the button for
    // that currency is shown.
    turnDialTo(5.0f); // the bell
    EXPECT_EQ(screen()->getLocker().getCurrentSegment(), Locker::SEGMENT_2);
    EXPECT_EQ(text("lockerMessage"), "BELL: Use it to extend the length of the level by 10 secs.");
    EXPECT_TRUE(visible("useApplesButton"));
    EXPECT_FALSE(visible("useStarsButton"));
    EXPECT_EQ(text("numberApples"), "5");
    EXPECT_TRUE(visible("tag"));
    turnDialTo(1.0f); // the shuffle
    EXPECT_EQ(text("lockerMessage"), "SHUFFLE: Mixes the letters around to help you find more words.");
    // The eraser switches the currency, so the apples button must go as the stars button comes.
    turnDialTo(7.0f); // the eraser, paid in stars
    EXPECT_TRUE(visible("useStarsButton"));
    EXPECT_FALSE(visible("useApplesButton"));
    EXPECT_EQ(text("numberStars"), "2");
    screen()->getBoundNode("lockerMessage")->setVisible(true);
    // A marker the locker would overwrite if it handled the segment again. The dial moves from 7.0
    // to 7.2 without leaving the segment, so the marker stays.
    static_cast<engine::Label*>(node("lockerMessage"))->setString("unchanged");
    turnDialTo(7.2f); // the same segment: nothing rewritten
    EXPECT_EQ(text("lockerMessage"), "unchanged");
}

TEST_F(PowerUpsScreenTest, BuyingTheSchoolBusWithExactlyItsPriceLeavesNoApples) {
    // Fifteen apples are exactly the price of the bus, the edge where a strict comparison would
    // refuse the purchase.
    setInventory(15, 0);
    start();
    openLocker();
    turnDialTo(3.0f);
    ASSERT_EQ(screen()->getLocker().getCurrentSegment(), Locker::SEGMENT_4);
    pressCentreButton();
    EXPECT_EQ(screen()->getConsumables().getNumberAvailable(Consumables::BUS), 3);
    EXPECT_EQ(screen()->getConsumables().getApples(Consumables::ALL), 0);
    EXPECT_EQ(text("appleLabel"), "0");
    EXPECT_EQ(text("busCount"), "3");
    // The new count is in the settings store as well as on the labels, so the purchase outlasts
    // the screen.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("BUS", 0), 3);
    EXPECT_EQ(node("busTile")->getColor(), engine::Color3B::RED);
    EXPECT_TRUE(screen()->isLockerOpen()) << "the locker stays open for more";
    // The tile is red for about two seconds to show what was bought, then returns to its own
    // colour.
    stepSeconds(2.05f);
    EXPECT_EQ(node("busTile")->getColor(), engine::Color3B::WHITE);

    pressCentreButton(); // no apples left: the refusal, and nothing spent
    EXPECT_EQ(dialogText(), g_lockerDialogData[NOT_ENOUGH_APPLES].text);
    // The lock is hidden under the refusal, so the second press reaches nothing, and closing the
    // message brings the lock back.
    EXPECT_FALSE(screen()->getLocker().getLock()->isVisible());
    pressCentreButton();
    EXPECT_EQ(screen()->getConsumables().getNumberAvailable(Consumables::BUS), 3);
    closeDialog();
    EXPECT_TRUE(screen()->getLocker().getLock()->isVisible());
}

TEST_F(PowerUpsScreenTest, EveryOfferChargesThePriceItShows) {
    // Enough of both currencies to buy all seven offers in turn, so no refusal can interrupt the
    // loop.
    setInventory(100, 100);
    start();
    openLocker();
    for (int segment = Locker::SEGMENT_0; segment <= Locker::SEGMENT_6; ++segment) {
        // Turns segments 0 to 6 into dial values 7 to 1, the reverse of how the dial picks its
        // segment.
        turnDialTo(static_cast<float>(7 - segment));
        ASSERT_EQ(screen()->getLocker().getCurrentSegment(), segment);
        const Locker::Offer& offer = Locker::OFFERS[static_cast<size_t>(segment)];
        const bool inStars = visible("useStarsButton");
        // The two buttons must differ in visibility: showing both or neither would leave the
        // currency unclear.
        ASSERT_NE(inStars, visible("useApplesButton")) << offer.description;
        const int shown = std::stoi(text(inStars ? "numberStars" : "numberApples"));
        // A reference, not a copy, so the amounts read after the purchase are the new ones.
        const Consumables& held = screen()->getConsumables();
        const int before = inStars ? held.getStars(Consumables::ALL) : held.getApples(Consumables::ALL);
        const int items = count(offer.item);
        pressCentreButton();
        const int after = inStars ? held.getStars(Consumables::ALL) : held.getApples(Consumables::ALL);
        // The price is taken from the label and compared with what was really charged, so a price
        // changed in only one of the two places fails here.
        EXPECT_EQ(before - after, shown) << offer.description;
        EXPECT_EQ(count(offer.item), items + 1) << offer.description;
    }
}

TEST_F(PowerUpsScreenTest, TooFewStarsRefusesAndADamagedCountBuysFromZero) {
    setInventory(5, 1);
    // Has to follow setInventory, which writes 2 to every item and would replace the damaged
    // value.
    engine::UserDefault::getInstance().setIntegerForKey("HINT", -7);
    start();
    EXPECT_EQ(text("hintIconCount"), "0");
    openLocker();
    turnDialTo(7.0f); // eraser: 2 stars
    // One star against a price of two: the refusal must leave that star in place.
    pressCentreButton();
    EXPECT_EQ(dialogText(), g_lockerDialogData[NOT_ENOUGH_STARS].text);
    EXPECT_EQ(screen()->getConsumables().getStars(Consumables::ALL), 1);
    closeDialog();
    turnDialTo(2.0f); // hint: 5 apples
    pressCentreButton();
    // The count starts again from 0, so one purchase gives 1; counting from the stored -7 would
    // give -6 and the hint would seem lost. The five apples are exactly its price.
    EXPECT_EQ(screen()->getConsumables().getNumberAvailable(Consumables::HINT), 1);
    EXPECT_EQ(screen()->getConsumables().getApples(Consumables::ALL), 0);
}

TEST_F(PowerUpsScreenTest, CentreButtonWithNoSegmentClosesTheLocker) {
    start();
    stepSeconds(1.02f);
    openLocker();
    // Two seconds in the open locker do not count: the clock was at 59 before and reaches 58 one
    // second after closing.
    stepSeconds(2.0f);
    pressCentreButton();
    EXPECT_FALSE(screen()->isLockerOpen());
    EXPECT_TRUE(visible("lockerSprite"));
    EXPECT_TRUE(visible("pauseButton"));
    EXPECT_FALSE(screen()->getLocker().getLock()->isVisible());
    // The message line carried the locker's title, so closing has to put the number of words to go
    // back.
    EXPECT_EQ(text("helpMessage"), "8 WORDS TO GO!");
    stepSeconds(1.0f);
    EXPECT_EQ(text("gameTimer"), "58");
}

TEST_F(PowerUpsScreenTest, TouchingTheLockerWhileTheXShowsKeepsTheClockStopped) {
    start();
    strikeWithNonWord();
    const std::string clock = text("gameTimer");
    tapNode(node("lockerSprite"));
    EXPECT_FALSE(screen()->isLockerOpen());
    // The X shows for about two seconds and holds the clock for that time. After 1.5 it is still
    // up, so any movement would come from the refused touch having started the clock.
    stepSeconds(1.5f);
    EXPECT_EQ(text("gameTimer"), clock);
}

// --- tips and rules

TEST_F(PowerUpsScreenTest, TipsComeInOrderOnePerLevelStartAndStopAfterTheLast) {
    engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
    // One level more than there are tips, so the last round of the loop checks that no tip opens
    // once all have been shown.
    for (int level = 0; level < TipDialog::NUM_TIPS + 1; ++level) {
        SCOPED_TRACE(level);
        // The shared data is new for each level, so the order of the tips has to come from the
        // settings store.
        mSharedGameData = GameData();
        start();
        TipDialog& tips = screen()->getTipDialog();
        if (level == TipDialog::NUM_TIPS) {
            EXPECT_FALSE(tips.isShown());
            break;
        }
        ASSERT_TRUE(tips.isShown());
        EXPECT_EQ(tips.getDialog()->getLabel()->getString(), TipDialog::mHintsForDialog[level]);
        // Showing a tip marks it as seen under a key counted from one: level 0 sets HINT1, which
        // lets the next level go on to the second tip.
        EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey(
            ("HINT" + std::to_string(level + 1)).c_str(), false));
        // The round waits for the player.
        stepSeconds(2.0f);
        // The clock has not made its first tick, so the full minute is still there when the tip
        // closes.
        EXPECT_EQ(text("gameTimer"), "60");
        tapNode(node("hintTile"));
        EXPECT_EQ(count(Consumables::HINT), 10);
        tapNode(tips.getDialog()->getCloseIcon());
        EXPECT_FALSE(tips.isShown());
        EXPECT_FALSE(screen()->isDialogOpen());
        stepSeconds(1.02f);
        EXPECT_EQ(text("gameTimer"), "59");
    }
}

TEST_F(PowerUpsScreenTest, TheCheckBoxStopsTipsAlsoAfterARestart) {
    engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
    start();
    TipDialog& tips = screen()->getTipDialog();
    ASSERT_TRUE(tips.isShown());
    // Ticking the box and closing are separate touches; the choice has to be in the store by the
    // time the dialog is gone.
    tapNode(tips.getDialog()->getCheckBox());
    EXPECT_TRUE(tips.getDialog()->getCheckBox()->isSelected());
    tapNode(tips.getDialog()->getCloseIcon());
    // The flush writes the choice out before the instance goes. The next getInstance() then builds
    // a new one from the stored file, as a new run of the game would.
    engine::UserDefault::getInstance().flush();
    engine::UserDefault::destroyInstance(); // a new run reads the store again
    mSharedGameData = GameData();
    start();
    // Checked on the new shared data, so the value can only have come from the store.
    EXPECT_TRUE(mSharedGameData.areTipsDisabled());
    EXPECT_FALSE(screen()->getTipDialog().isShown());
}

TEST_F(PowerUpsScreenTest, RulesPagesTurnAndHideTheArrowAtEachEnd) {
    start();
    stepSeconds(1.02f);
    tapNode(node("pauseButton"));
    RulesPages& rules = screen()->getRules();
    ASSERT_TRUE(rules.isShown());
    // The page and the arrows are children of the screen, found by name, and stay the same nodes
    // while the pages turn.
    Node* page = screen()->getChildByName(RulesPages::PAGE_NAME);
    Node* left = screen()->getChildByName(RulesPages::LEFT_NAME);
    Node* right = screen()->getChildByName(RulesPages::RIGHT_NAME);
    ASSERT_TRUE(page && left && right);
    // Hides the fixture's text() within this test, because the words are children of the page. A
    // missing label gives a readable note instead of a null pointer.
    const auto text = [page](const std::string& name) {
        const auto* label = dynamic_cast<const engine::Label*>(page->getChildByName(name));
        return label ? label->getString() : "(no label " + name + ")";
    };
    EXPECT_EQ(text(RulesPages::TITLE_NAME), "HOW TO PLAY");
    EXPECT_EQ(text(RulesPages::COUNT_NAME), "Page 1 of 3");
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    tapNode(right);
    tapNode(right);
    // Pages count from zero inside and from one for the player: page 2 is "Page 3 of 3" and uses
    // the picture rules3.
    EXPECT_EQ(rules.getPage(), 2);
    EXPECT_EQ(static_cast<engine::Sprite*>(page)->getImageName(), "Assets/rules3.png");
    // The words turn with the picture.
    EXPECT_EQ(text(RulesPages::TITLE_NAME), "THE LOCKER");
    // Row names count from one and the table from zero, so row 5 is entry 4.
    EXPECT_EQ(text(RulesPages::rowName(5)), RulesPages::g_pageText[2].rows[4]);
    EXPECT_EQ(text(RulesPages::COUNT_NAME), "Page 3 of 3");
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(left->isVisible());
    tapNode(left);
    tapNode(left);
    EXPECT_EQ(rules.getPage(), 0);
    EXPECT_FALSE(left->isVisible());
    // The rules belong to the pause, so resuming must take the page and both arrows away together.
    tapNode(node("resumeButton"));
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(left->isVisible() || right->isVisible());
}

// The pages' words are live text: on every display every line reads at a fifty-fifth of the
// height or more, and each paragraph stays on its page, clear of the others and of the arrows.
TEST_F(PowerUpsScreenTest, RulesPagesWordsFitTheirPageAtEveryDisplayClass) {
    // Sizes and scales vary separately: 1080 by 2400 stretches only the height by 1.25, so text
    // that fits at equal scales can still fail there.
    const struct {
        float width, height, scaleX, scaleY;
    } displays[] = {{1080, 1920, 1, 1},
                    {720, 1280, 0.6667f, 0.6667f},
                    {1536, 2048, 1, 1},
                    {1080, 2400, 1, 1.25f},
                    {1242, 2688, 1.15f, 1.4f}};
    for (const auto& d : displays) {
        // A new view for each display, with the design size equal to the frame, so one unit is one
        // pixel and the measurements need no further conversion.
        mView = engine::View::create("Quillory");
        mView->setFrameSize(d.width, d.height);
        mView->setDesignResolutionSize(d.width, d.height, engine::ResolutionPolicy::EXACT_FIT);
        engine::Director::getInstance()->setOpenGLView(mView);
        // The scales must be stored before start(), as the screen is laid out when it is built.
        engine::UserDefault::getInstance().setFloatForKey("scaleX", d.scaleX);
        engine::UserDefault::getInstance().setFloatForKey("scaleY", d.scaleY);
        start();
        stepSeconds(1.02f);
        tapNode(node("pauseButton"));
        Node* page = screen()->getChildByName(RulesPages::PAGE_NAME);
        ASSERT_NE(page, nullptr);
        const std::string at = std::to_string(int(d.width)) + "x" + std::to_string(int(d.height));
        const engine::Rect pageBox = page->getBoundingBox();
        for (int turn = 0; turn < RulesPages::NUM_PAGES; ++turn) {
            // Begins empty for each page, so words are compared only with others that show at the
            // same time.
            std::vector<std::pair<std::string, engine::Rect>> boxes;
            for (Node* child : page->getChildren()) {
                const auto* label = dynamic_cast<const engine::Label*>(child);
                if (!label)
                    continue;
                const std::string where =
                    label->getName() + " on page " + std::to_string(turn + 1) + " at " + at;
                const engine::Size size = label->getContentSize();
                // Converting two opposite corners brings in the scale of the label and of
                // everything above it, which the content size alone leaves out.
                const engine::Vec2 low = label->convertToWorldSpace(engine::Vec2(0, 0));
                const engine::Vec2 high = label->convertToWorldSpace(engine::Vec2(size.width, size.height));
                const engine::Rect box(low.x, low.y, high.x - low.x, high.y - low.y);
                // The line height is scaled as the label is: if 100 units of content show 140
                // pixels high, a 30 unit line becomes 42. The max avoids dividing by zero for an
                // empty label.
                const float line = TypeScale::lineHeight(label->getFontFile(), label->getFontSize()) *
                                   box.size.height / std::max(size.height, 1.0f);
                // On a display 1920 high, for example, a line needs at least 1920 / 55, about 35
                // pixels.
                EXPECT_GE(line, d.height / 55) << where;
                EXPECT_TRUE(pageBox.containsPoint(low) && pageBox.containsPoint(high)) << where;
                // Compares with the labels already seen. As each box is added only after its own
                // check, every pair is compared once and no label with itself.
                for (const auto& [other, otherBox] : boxes)
                    EXPECT_FALSE(box.intersectsRect(otherBox)) << where << " overlaps " << other;
                for (const char* arrow : {RulesPages::LEFT_NAME, RulesPages::RIGHT_NAME}) {
                    const Node* button = screen()->getChildByName(arrow);
                    // A hidden arrow covers nothing, so the left one is ignored on the first page
                    // and the right one on the last.
                    const bool under =
                        button && button->isVisible() && box.intersectsRect(button->getBoundingBox());
                    EXPECT_FALSE(under) << where << " under " << arrow;
                }
                boxes.emplace_back(label->getName(), box);
            }
            // The rows plus the title and the page count. A page whose labels were missing would
            // otherwise pass the checks above without testing anything.
            EXPECT_EQ(boxes.size(), size_t(RulesPages::ROWS + 2)) << "page " << turn + 1 << " at " << at;
            // The last page has no right arrow to touch, so the loop turns one time fewer than
            // there are pages.
            if (turn + 1 < RulesPages::NUM_PAGES)
                tapNode(screen()->getChildByName(RulesPages::RIGHT_NAME));
        }
    }
}

// --- versus dialogs (shown here without a tournament)

TEST_F(PowerUpsScreenTest, ResultsDialogListsTheMissedWordsInRedWithTheTournamentCountdown) {
    start();
    // One word found out of eight, so the list below must name the other seven.
    spellAndConfirm("ANT");
    screen()->getVersusDialogs().showResultsDialog();
    DialogBox* dialog = screen()->getVersusDialogs().getResultsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(screen()->isDialogOpen());
    // This dialog has no close icon, so a player cannot dismiss it by touch there.
    EXPECT_EQ(dialog->getCloseIcon(), nullptr);
    EXPECT_EQ(dialog->getTitle()->getString(), "Words missed");
    std::vector<std::string> listed;
    for (Node* child : dialog->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // The title and the countdown are labels of the same dialog, so they are left out to keep
        // only the words, in the order they were added.
        if (label && label != dialog->getTitle() && label != screen()->getVersusDialogs().getCountdown()) {
            listed.push_back(label->getString());
            EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 0, 0, 255)) << label->getString();
        }
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"PLANET", "NET", "PEN", "PLAN", "PANT", "SLANT", "PLANETS"}));
    stepSeconds(1.05f);
    // With no tournament running there is no time left to show, so the countdown rests at 00.
    EXPECT_EQ(screen()->getVersusDialogs().getCountdown()->getString(), "00");
    tapTile(tileFor('P'));
    EXPECT_EQ(screen()->getWord().size(), 0) << "the board sleeps under the dialog";
}

TEST_F(PowerUpsScreenTest, WaitingDialogShowsItsNotice) {
    start();
    // The notice is opened through the screen and read from the versus dialogs, which keep it.
    // While it shows it counts as an open dialog, so the hint cannot be spent.
    screen()->showWaitingDialog("Awesome job! Let's wait for your opponent to finish playing.");
    DialogBox* dialog = screen()->getVersusDialogs().getWaitingDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLabel()->getString(),
              "Awesome job! Let's wait for your opponent to finish playing.");
    EXPECT_TRUE(screen()->isDialogOpen());
    tapNode(node("hintTile"));
    EXPECT_EQ(count(Consumables::HINT), 10);
}
