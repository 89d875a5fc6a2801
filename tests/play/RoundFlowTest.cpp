#include "PlayScreenFixture.h"

#include "dialogs/DialogBox.h"
#include "dialogs/RulesPages.h"
#include "dialogs/SavedGameDialog.h"
#include "ui/ScreenLayout.h"
#include "ui/TouchShield.h"

#include "engine/Button.h"

#include <array>

// The round's flow around the clock: when it starts and stops, the controls that go with it, the
// pause panel, and the resume panel's choices about the saved game.

using namespace playtest;

namespace {
// The resume row as the level-cleared screen leaves it (bank "BLANK", no words).
void saveAtTheReport(const std::string& path, int timer, int level, int total) {
    runSql(path, "UPDATE ResumeFree SET level_score=0,total_score=" + std::to_string(total) +
                     ",timer=" + std::to_string(timer) + ",level=" + std::to_string(level) +
                     ",strikes=0,letter_bank='BLANK',in_progress=1");
    runSql(path, "UPDATE UsedWordsFree SET word1='-1'");
}
} // namespace

class RoundFlowTest : public PlayScreenTest {
protected:
    DialogBox* savedGameDialog() const {
        return dynamic_cast<DialogBox*>(screen()->getChildByName(SavedGameDialog::NODE_NAME));
    }
    std::string dialogText() const {
        DialogBox* dialog = savedGameDialog();
        return dialog && dialog->getLabel() ? dialog->getLabel()->getString() : "";
    }
    // A level in play with PLAN found, left for the main menu and offered again on the panel.
    void leaveAGameWithPlan() {
        start();
        spellAndConfirm("PLAN");
        screen()->onBackSelected(nullptr);
        relaunch();
        ASSERT_TRUE(visible("resumeBG"));
    }
};

// --- the clock

TEST_F(RoundFlowTest, ThePageTurnIntoTheScreenCostsNoLevelTime) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    step(1);
    ScreenLayout::pageTurnTo(GameScene::scene(nullptr));
    step(2);
    ASSERT_NE(screen(), nullptr);
    ASSERT_TRUE(director->isInTransition());
    stepSeconds(1.0f); // the turn ends: the level starts its first second now
    ASSERT_FALSE(director->isInTransition());
    EXPECT_EQ(screen()->getTimeRemaining(), 60);
    EXPECT_TRUE(visible("pauseButton"));
    EXPECT_TRUE(visible("mainMenuButton"));
    stepSeconds(0.95f);
    EXPECT_EQ(text("gameTimer"), "60");
    stepSeconds(0.1f);
    EXPECT_EQ(text("gameTimer"), "59");
}

TEST_F(RoundFlowTest, AResumedLevelHasItsPauseAndMainMenuButtonsAtOnce) {
    leaveAGameWithPlan();
    tapNode(node("resumeButton"));
    EXPECT_TRUE(visible("pauseButton"));
    EXPECT_TRUE(visible("mainMenuButton"));
    EXPECT_EQ(text("level"), "LEVEL 1");
}

// A game saved on the report (bank "BLANK") ended its level: resuming it starts the next level on
// a fresh bank with the full time, whatever time the old level had left.
class ResumeAfterReportTest : public RoundFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResumeAfterReportTest, StartsTheNextLevelWithTheFullTime) {
    saveAtTheReport(resumeDbPath(), GetParam(), 1, 500);
    relaunch();
    ASSERT_TRUE(visible("resumeBG"));
    tapNode(node("resumeButton"));
    EXPECT_EQ(screen()->getLetterBank().getString(), "PLANETS");
    EXPECT_EQ(text("gameTimer"), "60");
    EXPECT_EQ(text("level"), "LEVEL 2"); // at once, not after the first second
    EXPECT_EQ(text("p1Score"), "500");
    stepSeconds(5.05f);
    EXPECT_EQ(text("gameTimer"), "55");
    EXPECT_FALSE(visible("bigX"));
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
}

INSTANTIATE_TEST_SUITE_P(LeftOverSeconds, ResumeAfterReportTest, ::testing::Values(5, 1, 0));

// --- a strike holds the clock: nothing restarts it under the X

struct StrikeTouch {
    const char* name;
    bool missedRequiredWord; // the time-out strike, else a bad word's
    bool touchLocker;        // else the pause selector
};
void PrintTo(const StrikeTouch& c, std::ostream* os) {
    *os << c.name;
}

class StrikeHoldsTheClockTest : public RoundFlowTest, public ::testing::WithParamInterface<StrikeTouch> {};

TEST_P(StrikeHoldsTheClockTest, TouchingTheLockerOrPausingDuringTheXChangesNothing) {
    start();
    const StrikeTouch c = GetParam();
    if (c.missedRequiredWord)
        stepSeconds(60.05f);
    else
        spellAndConfirm("PL");
    ASSERT_TRUE(visible("bigX"));
    const int frozen = screen()->getTimeRemaining();
    if (c.touchLocker)
        tapNode(node("lockerSprite"));
    else
        screen()->onPauseSelected(nullptr);
    EXPECT_FALSE(screen()->isPaused());
    EXPECT_FALSE(visible("pauseButton"));
    stepSeconds(1.5f);
    EXPECT_EQ(screen()->getTimeRemaining(), frozen);
    stepSeconds(3.0f); // past the X
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 1);
    EXPECT_EQ(resumeRow().at(0).at(0), "1");
    EXPECT_GE(screen()->getTimeRemaining(), 0);
    EXPECT_EQ(std::stoi(resumeRow().at(0).at(2)) >= 0, true);
}

INSTANTIATE_TEST_SUITE_P(Touches, StrikeHoldsTheClockTest,
                         ::testing::Values(StrikeTouch{"BadWordLocker", false, true},
                                           StrikeTouch{"BadWordPause", false, false},
                                           StrikeTouch{"MissedWordLocker", true, true},
                                           StrikeTouch{"MissedWordPause", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- controls that would do nothing are not on screen

TEST_F(RoundFlowTest, PauseAndMainMenuLeaveForTheWholeStrikeAndComeBackAfter) {
    start();
    stepSeconds(1.05f);
    ASSERT_TRUE(visible("pauseButton"));
    spellAndConfirm("PL");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(visible("pauseButton")) << i;
        EXPECT_FALSE(visible("mainMenuButton")) << i;
        stepSeconds(0.6f);
    }
    stepSeconds(0.3f);
    ASSERT_FALSE(visible("bigX"));
    EXPECT_TRUE(visible("pauseButton"));
    EXPECT_TRUE(visible("mainMenuButton"));
}

TEST_F(RoundFlowTest, AtTimeOutConfirmAndPauseGoEvenWithAWordHalfSpelled) {
    start();
    spellAndConfirm("PLANET");
    stepSeconds(59.5f);
    spell("NE");
    ASSERT_TRUE(visible("confirmButton"));
    stepSeconds(0.6f);
    ASSERT_EQ(screen()->getTimeRemaining(), 0);
    EXPECT_FALSE(visible("confirmButton"));
    EXPECT_FALSE(visible("pauseButton"));
}

// --- the pause panel

TEST_F(RoundFlowTest, PausingHidesTheTilesAndTheUsedWordsUntilResumed) {
    start();
    spellAndConfirm("PLAN");
    tapNode(node("pauseButton"));
    ASSERT_TRUE(screen()->isPaused());
    for (int i = 0; i < GameScene::NUM_TILES; ++i)
        EXPECT_FALSE(screen()->getTile(i)->getTileImage()->isEffectivelyVisible()) << i;
    EXPECT_FALSE(visible("word1"));
    tapNode(node("resumeButton"));
    for (int i = 0; i < GameScene::NUM_TILES; ++i)
        EXPECT_TRUE(screen()->getTile(i)->getTileImage()->isEffectivelyVisible()) << i;
    EXPECT_TRUE(visible("word1"));
    EXPECT_FALSE(visible("word2"));
}

// --- the resume panel asks before a saved game is thrown away

struct DiscardCase {
    const char* name;
    const char* button;
};
void PrintTo(const DiscardCase& c, std::ostream* os) {
    *os << c.name;
}

class DiscardTest : public RoundFlowTest, public ::testing::WithParamInterface<DiscardCase> {};

TEST_P(DiscardTest, TheChoiceAsksWithWhatWillBeLostAndCloseKeepsTheGame) {
    leaveAGameWithPlan();
    const auto saved = resumeRow();
    tapNode(node(GetParam().button));
    ASSERT_NE(savedGameDialog(), nullptr);
    EXPECT_EQ(dialogText(), SavedGameDialog::lossText(1, "75"));
    ASSERT_NE(savedGameDialog()->getButton(), nullptr);
    EXPECT_EQ(savedGameDialog()->getButton()->getImageName(), "btn_discard.png") << "named by what it does";
    tapNode(node("resumeButton")); // the panel under the dialog takes no touch
    EXPECT_FALSE(screen()->isBankLoaded());

    tapNode(savedGameDialog()->getCloseIcon());
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_TRUE(visible("resumeBG"));
    EXPECT_EQ(resumeRow(), saved);

    tapNode(node(GetParam().button));
    tapNode(savedGameDialog()->getButton());
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_FALSE(visible("resumeBG"));
    EXPECT_EQ(text("p1Score"), "0");
    EXPECT_TRUE(screen()->getUsedWords().empty());
    EXPECT_EQ(usedWordsRow().at(0).at(0), "-1");
    EXPECT_EQ(mSharedGameData.isInProgress(), 1);
}

INSTANTIATE_TEST_SUITE_P(Choices, DiscardTest,
                         ::testing::Values(DiscardCase{"NewGame", "newGameButton"},
                                           DiscardCase{"ContinueOnTheFirstLevel", "continueButton"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundFlowTest, ContinueAfterTheFirstLevelGoesOnWithTheScoreWithoutAsking) {
    saveAtTheReport(resumeDbPath(), 12, 1, 500);
    relaunch();
    tapNode(node("continueButton"));
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_EQ(text("p1Score"), "500");
    EXPECT_EQ(text("level"), "LEVEL 2");
    EXPECT_EQ(text("gameTimer"), "60");
}

TEST_F(RoundFlowTest, ResumeWithNothingSavedSaysSoThenStartsANewGame) {
    start(GameScene::Entry::RESUME);
    ASSERT_NE(savedGameDialog(), nullptr);
    EXPECT_FALSE(screen()->isBankLoaded());
    stepSeconds(2.0f);
    EXPECT_FALSE(screen()->isBankLoaded()); // waits for the player
    tapNode(savedGameDialog()->getCloseIcon());
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_TRUE(screen()->isBankLoaded());
    EXPECT_EQ(text("gameTimer"), "60");
    EXPECT_FALSE(visible("resumeBG"));

    // From START the same store starts at once.
    relaunch();
    EXPECT_EQ(savedGameDialog(), nullptr);
}

// --- every way a level starts, with tips on: the tip holds the clock until it closes

enum class LevelStart { NEW_GAME, NEXT_LEVEL, CONTINUE_AFTER_REPORT, RESUME_AFTER_REPORT, MENU_RESUME };

class TipStartTest : public RoundFlowTest, public ::testing::WithParamInterface<LevelStart> {
protected:
    void begin(LevelStart way) {
        if (way == LevelStart::NEW_GAME) {
            start();
            return;
        }
        saveAtTheReport(resumeDbPath(), 12, 1, 500);
        if (way == LevelStart::NEXT_LEVEL) {
            engine::UserDefault::getInstance().setIntegerForKey("CURRENT_SCREEN", 3); // from the report
            start();
            return;
        }
        if (way == LevelStart::MENU_RESUME) {
            relaunch(GameScene::Entry::RESUME); // the menu's choice is the only one
            return;
        }
        relaunch();
        tapNode(node(way == LevelStart::CONTINUE_AFTER_REPORT ? "continueButton" : "resumeButton"));
    }
};

TEST_P(TipStartTest, TheClockWaitsForTheTipToClose) {
    engine::UserDefault::getInstance().setBoolForKey("HINTS_DISABLED", false);
    begin(GetParam());
    TipDialog& tips = screen()->getTipDialog();
    ASSERT_TRUE(tips.isShown());
    stepSeconds(3.0f);
    EXPECT_EQ(text("gameTimer"), "60");
    tapNode(tips.getDialog()->getCloseIcon());
    stepSeconds(1.02f);
    EXPECT_EQ(text("gameTimer"), "59");
}

std::string levelStartName(const ::testing::TestParamInfo<LevelStart>& info) {
    static const std::array<const char*, 5> names = {"NewGame", "NextLevel", "ContinueAfterTheReport",
                                                     "ResumeAfterTheReport", "ResumeFromTheMenu"};
    return names[static_cast<size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Starts, TipStartTest,
                         ::testing::Values(LevelStart::NEW_GAME, LevelStart::NEXT_LEVEL,
                                           LevelStart::CONTINUE_AFTER_REPORT, LevelStart::RESUME_AFTER_REPORT,
                                           LevelStart::MENU_RESUME),
                         levelStartName);

// --- the menu's RESUME is the choice: the play screen does not ask again

TEST_F(RoundFlowTest, ResumeOnTheMenuGoesOnWithTheSavedLevelAtOnce) {
    start();
    spellAndConfirm("PLAN");
    stepSeconds(3.02f);
    screen()->onBackSelected(nullptr);
    relaunch(GameScene::Entry::RESUME);
    EXPECT_FALSE(visible("resumeBG"));
    EXPECT_FALSE(visible("resumeButton"));
    EXPECT_EQ(screen()->getUsedWords(), std::vector<std::string>{"PLAN"});
    EXPECT_EQ(text("gameTimer"), "56"); // as the panel's RESUME shows it
    stepSeconds(1.02f);
    EXPECT_EQ(text("gameTimer"), "55") << "the clock runs";
    spellAndConfirm("NET");
    EXPECT_EQ(screen()->getUsedWords().size(), 2u) << "the board takes touches";
}

// --- CONTINUE on a level in progress goes on with that level, not a fresh bank and full time

TEST_F(RoundFlowTest, ContinueOnALaterLevelInProgressResumesIt) {
    runSql(resumeDbPath(), "UPDATE ResumeFree SET level_score=0,total_score=300,timer=5,level=1,strikes=0,"
                           "letter_bank='PLANETS',in_progress=1");
    runSql(resumeDbPath(), "UPDATE UsedWordsFree SET word1='PLAN',word2='-1'");
    relaunch();
    tapNode(node("continueButton"));
    EXPECT_EQ(screen()->getUsedWords(), std::vector<std::string>{"PLAN"});
    EXPECT_EQ(text("gameTimer"), "04") << "the level's own time, not a fresh minute";
    EXPECT_EQ(text("p1Score"), "300");
}

// --- the rules card over the pause panel is opaque to touches

TEST_F(RoundFlowTest, ATouchOnTheRulesCardReachesNothingUnderIt) {
    start();
    stepSeconds(1.02f);
    tapNode(node("pauseButton"));
    ASSERT_TRUE(screen()->getRules().isShown());
    engine::Node* card = screen()->getChildByName(RulesPages::PAGE_NAME);
    ASSERT_NE(card, nullptr);
    // Every covered point of the pause panel's buttons, tried through the card.
    int covered = 0;
    for (const char* button : {"mainMenuButton", "resumeButton"}) {
        engine::Node* item = node(button);
        ASSERT_NE(item, nullptr);
        const engine::Size size = item->getContentSize();
        for (float fx : {0.1f, 0.5f, 0.9f})
            for (float fy : {0.2f, 0.5f, 0.8f}) {
                const engine::Vec2 at =
                    item->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
                if (!TouchShield::isOn(card, at))
                    continue;
                ++covered;
                tapAt(at);
            }
    }
    EXPECT_TRUE(screen()->isPaused()) << covered << " covered points tapped";
    EXPECT_EQ(nextScreenClass(), "GameScene");
    EXPECT_FALSE(logContains("The main menu is not available"));
}

// --- the back key on the resume panel's question and notice does what their close icons do

TEST_F(RoundFlowTest, TheBackKeyAnswersTheSavedGameDialogsAsTheirCloseIcons) {
    leaveAGameWithPlan();
    const auto saved = resumeRow();
    tapNode(node("newGameButton"));
    ASSERT_NE(savedGameDialog(), nullptr);
    screen()->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_TRUE(visible("resumeBG")) << "the game is kept, the panel stays";
    EXPECT_EQ(resumeRow(), saved);
    EXPECT_EQ(screen()->getUsedWords().size(), 0u) << "and nothing was started";

    runSql(resumeDbPath(), "UPDATE ResumeFree SET in_progress=0");
    relaunch(GameScene::Entry::RESUME);
    ASSERT_NE(savedGameDialog(), nullptr);
    screen()->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(savedGameDialog(), nullptr);
    EXPECT_TRUE(screen()->isBankLoaded()) << "the notice goes on to the new game";
}
