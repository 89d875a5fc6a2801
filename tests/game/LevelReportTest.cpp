// The report's rules on their own: no screen, no layout.

#include "model/LevelReport.h"

#include <gtest/gtest.h>

namespace {

GameData recordWith(GameData::GameMode mode, int strikes, int lastLevel = 0) {
    GameData record;
    record.setMode(mode);
    record.setNumStrikes(strikes);
    record.setLastLevel(lastLevel);
    return record;
}

TEST(LevelReportTest, TheLevelEndsClearedOverOrAsAVersusGame) {
    using O = LevelReport::Outcome;
    struct Case {
        GameData::GameMode mode;
        int strikes;
        O outcome;
    };
    for (const Case& c :
         {Case{GameData::FREE_PLAY_MODE, 2, O::LEVEL_CLEARED},
          Case{GameData::FREE_PLAY_MODE, 3, O::GAME_OVER}, Case{GameData::GRADUATION_MODE, 3, O::GAME_OVER},
          Case{GameData::VERSUS_MODE, 0, O::VERSUS_OVER}}) {
        const LevelReport::Outcome outcome = LevelReport::outcomeFor(recordWith(c.mode, c.strikes));
        EXPECT_EQ(outcome, c.outcome) << "mode " << c.mode << " strikes " << c.strikes;
        EXPECT_EQ(LevelReport::isGameOver(outcome), c.outcome != O::LEVEL_CLEARED);
    }
    EXPECT_TRUE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 3)));
    EXPECT_TRUE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 0, 13)));
    EXPECT_FALSE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 2, 12)));
}

TEST(LevelReportTest, EverySixthResultsScreenShowsTheAdvertAndStartsCountingAgain) {
    int stored = 0;
    for (int screen = 1; screen <= 12; ++screen) {
        const LevelReport::GamesPlayed played = LevelReport::countGamesPlayed(stored);
        EXPECT_EQ(played.showInterstitial, screen % 6 == 0) << screen;
        EXPECT_EQ(played.stored, screen % 6 == 0 ? 0 : screen % 6) << screen;
        stored = played.stored;
    }
}

TEST(LevelReportTest, GradeLevelCountsClearedLevelsAndGoesBackToNoneAtGameOver) {
    EXPECT_EQ(LevelReport::nextGradeLevel(4, false, true), 5);
    EXPECT_EQ(LevelReport::nextGradeLevel(4, false, false), 4);
    EXPECT_EQ(LevelReport::nextGradeLevel(4, true, true), 0);
}

TEST(LevelReportTest, TheBannerNamesTheLevelTheLossOrTheVersusEnd) {
    EXPECT_EQ(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 10, false), "Level 10 Completed");
    EXPECT_EQ(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 3, true), "You are Quillory!");
    EXPECT_EQ(LevelReport::bannerText(GameData::VERSUS_MODE, 1, true), "    Game Over    ");
    EXPECT_EQ(
        LevelReport::movingLetterCount(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 100, false).size()),
        19u);
    EXPECT_EQ(LevelReport::movingLetterCount(20), 17u);
}

TEST(LevelReportTest, MissedWordsAreTheBanksWordsNotFoundInTheBanksOrder) {
    GameData record;
    record.setWordList({"PLANET", "ANT", "NET", "PLAN"});
    record.setUsedWordList({"NET", "PLANET"});
    EXPECT_EQ(LevelReport::missedWords(record), (std::vector<std::string>{"ANT", "PLAN"}));
}

TEST(LevelReportTest, TheTallyComparesTheScores) {
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(800, 100)), "wins");
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(100, 800)), "loses");
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(250, 250)), "ties");
}

} // namespace
