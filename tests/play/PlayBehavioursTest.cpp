#include "PlayScreenFixture.h"

// Behaviours of the play screen that nothing else would catch if they broke.

using namespace playtest;

// --- the level's required word comes from the bank's rows; with none marked, the first word

struct RequiredWordCase {
    const char* name;
    const char* marking; // SQL expression for RequiredWord by Word
    const char* required;
};
void PrintTo(const RequiredWordCase& c, std::ostream* os) {
    *os << c.name;
}

class RequiredWordTest : public PlayScreenTest, public ::testing::WithParamInterface<RequiredWordCase> {};

TEST_P(RequiredWordTest, TheBankRowsChooseTheRequiredWord) {
    const RequiredWordCase c = GetParam();
    runSql(wordDbPath(), std::string("UPDATE WordCombos SET RequiredWord = ") + c.marking);
    start();
    EXPECT_EQ(screen()->getRequiredWord(), c.required);
    EXPECT_EQ(mSharedGameData.getRequiredWord(), c.required);
    stepSeconds(60.05f);
    EXPECT_EQ(text("helpMessage"), std::string("YOU MISSED ") + c.required);
}

INSTANTIATE_TEST_SUITE_P(
    Markings, RequiredWordTest,
    ::testing::Values(
        RequiredWordCase{"MarkedOne", "CASE Word WHEN 'ANT' THEN '1' ELSE '0' END", "ANT"},
        RequiredWordCase{"NoneMarkedTakesTheFirst", "'0'", "PLANET"},
        RequiredWordCase{"OtherValuesMarkNothing", "CASE Word WHEN 'ANT' THEN '2' ELSE '0' END", "PLANET"},
        RequiredWordCase{"OnlyTheExactOne", "CASE Word WHEN 'ANT' THEN ' 1' ELSE '0' END", "PLANET"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- touches the board refuses: while a strike's X shows, and once the time is out

struct RefusedTouchCase {
    const char* name;
    bool timeOut;  // else a strike's X shows
    bool usedWord; // seeding from word1, else a tile
};
void PrintTo(const RefusedTouchCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedTouchTest : public PlayScreenTest, public ::testing::WithParamInterface<RefusedTouchCase> {
protected:
    // The real X covers the used words, so a touch there would end the strike instead: this layout
    // shrinks it, leaving the words to the board's own refusal.
    void SetUp() override {
        PlayScreenTest::SetUp();
        std::ifstream in(mResources + "/Scenes/GameScene.ccbi");
        std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string x = "\"name\": \"bigX\",";
        const size_t at = layout.find(x);
        ASSERT_NE(at, std::string::npos);
        layout.insert(at + x.size(), " \"scale\": 0.05,");
        const std::string dir = mArea->resources() + "smallX";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/GameScene.ccbi") << layout;
        setSearchPaths({dir});
    }
};

TEST_P(RefusedTouchTest, TheTouchSpellsNothing) {
    const RefusedTouchCase c = GetParam();
    start();
    spellAndConfirm("PLANET"); // found: the time-out gives no strike
    if (c.timeOut) {
        stepSeconds(60.05f);
        ASSERT_EQ(screen()->getTimeRemaining(), 0);
    } else {
        spellAndConfirm("PL");
    }
    ASSERT_EQ(visible("bigX"), !c.timeOut);
    if (c.usedWord)
        tapNode(node("word1"));
    else
        tapTile(tileFor('A'));
    EXPECT_EQ(screen()->getWord().size(), 0);
    EXPECT_FALSE(visible("confirmButton"));
}

INSTANTIATE_TEST_SUITE_P(States, RefusedTouchTest,
                         ::testing::Values(RefusedTouchCase{"TileUnderTheX", false, false},
                                           RefusedTouchCase{"UsedWordUnderTheX", false, true},
                                           RefusedTouchCase{"TileAfterTimeOut", true, false},
                                           RefusedTouchCase{"UsedWordAfterTimeOut", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the save at time-out: the level is over and saved so at once, before the 2 s or 4 s wait

struct TimeOutCase {
    const char* name;
    bool requiredWordFound;
    const char* strikes;
};
void PrintTo(const TimeOutCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeOutSaveTest : public PlayScreenTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(TimeOutSaveTest, TheLevelIsSavedAsOverTheMomentTheTimeRunsOut) {
    const TimeOutCase c = GetParam();
    start();
    spellAndConfirm(c.requiredWordFound ? "PLANET" : "PLAN");
    stepSeconds(59.9f);
    ASSERT_EQ(resumeRow().at(0).at(3), "PLANETS");
    stepSeconds(0.15f);
    const auto row = resumeRow().at(0); // strikes, total score, timer, bank, in progress, level
    EXPECT_EQ(row.at(0), c.strikes);
    EXPECT_EQ(row.at(3), "BLANK");
    EXPECT_EQ(row.at(4), "1");
    EXPECT_EQ(row.at(5), "1");
    EXPECT_EQ(nextScreenClass(), "GameScene");
}

INSTANTIATE_TEST_SUITE_P(Endings, TimeOutSaveTest,
                         ::testing::Values(TimeOutCase{"RequiredWordFound", true, "0"},
                                           TimeOutCase{"RequiredWordMissed", false, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- strikes and apples

TEST_F(PlayScreenTest, TakingAStrikeBackNeverGoesBelowNone) {
    start();
    spellAndConfirm("PL");
    stepSeconds(2.1f);
    ASSERT_EQ(mSharedGameData.getNumStrikes(), 1);
    for (int i = 0; i < 2; ++i)
        screen()->removeStrike();
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
    EXPECT_EQ(resumeRow().at(0).at(0), "0");
    EXPECT_FALSE(visible("strike1"));
}

TEST_F(PlayScreenTest, TheAppleBonusPaysTheFreeCounterOnly) {
    start();
    const Consumables before = screen()->getConsumables();
    spellAndConfirm("SLANT"); // 3 apples
    const Consumables& after = screen()->getConsumables();
    EXPECT_EQ(after.getApples(Consumables::FREE), before.getApples(Consumables::FREE) + 3);
    EXPECT_EQ(after.getApples(Consumables::EARNED), before.getApples(Consumables::EARNED));
    EXPECT_EQ(after.getApples(Consumables::PURCHASED), before.getApples(Consumables::PURCHASED));
    Consumables stored;
    stored.readFromDisk();
    EXPECT_EQ(stored.getApples(Consumables::FREE), after.getApples(Consumables::FREE));
}

// --- the next level, started from the report, is a game in progress from its first second

TEST_F(PlayScreenTest, TheNextLevelIsSavedInProgressOnItsNewBank) {
    runSql(resumeDbPath(), "UPDATE ResumeFree SET total_score=500,timer=7,level=1,letter_bank='BLANK',"
                           "in_progress=1");
    engine::UserDefault::getInstance().setIntegerForKey("CURRENT_SCREEN", 3); // the report
    start();
    EXPECT_FALSE(visible("resumeBG"));
    EXPECT_EQ(text("level"), "LEVEL 2");
    stepSeconds(1.05f);
    const auto row = resumeRow().at(0); // strikes, total score, timer, bank, in progress, level
    EXPECT_EQ(row.at(1), "500");
    EXPECT_EQ(row.at(2), "59");
    EXPECT_EQ(row.at(3), "PLANETS");
    EXPECT_EQ(row.at(4), "1");
}

// --- a game lost under its third X stays lost

TEST_F(PlayScreenTest, AStopUnderTheThirdXNeverResumesTheLostGame) {
    start();
    for (int i = 0; i < 3; ++i) {
        spellAndConfirm("PL");
        if (i < 2)
            stepSeconds(2.1f);
    }
    ASSERT_TRUE(visible("bigX"));
    ASSERT_EQ(nextScreenClass(), "GameScene");
    EXPECT_EQ(resumeRow().at(0).at(4), "0") << "saved as over before its X goes";

    relaunch(); // killed under the X
    EXPECT_FALSE(visible("resumeBG")) << "no resume offered for a lost game";
    EXPECT_EQ(mSharedGameData.getNumStrikes(), 0);
    EXPECT_EQ(text("gameTimer"), "60");
}

// --- the fixture itself: a screen that is not there fails the test, it does not crash the run

TEST_F(PlayScreenTest, AMissingScreenFailsWithAMessage) {
    EXPECT_THROW(screen(), std::runtime_error);
}

// --- starting a running clock again keeps its next tick where it was

TEST_F(PlayScreenTest, StartingTheRunningClockAgainDoesNotPushItsTickBack) {
    start();
    stepSeconds(0.5f);
    screen()->resumeTimer();
    stepSeconds(0.55f);
    EXPECT_EQ(text("gameTimer"), "59");
}
