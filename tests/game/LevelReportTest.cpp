// The report's rules on their own: no screen, no layout.

#include "model/LevelReport.h"

#include <gtest/gtest.h>

namespace {

// Sets only what the outcome rules read here; the word lists stay empty unless a test fills them.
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
    // In free play two strikes still clear the level and the third ends the game. A versus game is
    // over even with no strikes.
    for (const Case& c :
         {Case{GameData::FREE_PLAY_MODE, 2, O::LEVEL_CLEARED},
          Case{GameData::FREE_PLAY_MODE, 3, O::GAME_OVER}, Case{GameData::GRADUATION_MODE, 3, O::GAME_OVER},
          Case{GameData::VERSUS_MODE, 0, O::VERSUS_OVER}}) {
        const LevelReport::Outcome outcome = LevelReport::outcomeFor(recordWith(c.mode, c.strikes));
        EXPECT_EQ(outcome, c.outcome) << "mode " << c.mode << " strikes " << c.strikes;
        // Each outcome other than LEVEL_CLEARED counts as game over, the versus end included.
        EXPECT_EQ(LevelReport::isGameOver(outcome), c.outcome != O::LEVEL_CLEARED);
    }
    // Graduation is finished either by the third strike or by reaching 13 as the last level, even
    // without strikes. Two strikes at 12 meet neither condition.
    EXPECT_TRUE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 3)));
    EXPECT_TRUE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 0, 13)));
    EXPECT_FALSE(LevelReport::isGraduationFinished(recordWith(GameData::GRADUATION_MODE, 2, 12)));
}

TEST(LevelReportTest, EverySixthResultsScreenShowsTheAdvertAndStartsCountingAgain) {
    int stored = 0;
    for (int screen = 1; screen <= 12; ++screen) {
        // The stored count goes back in as the input of the next call. It runs from 1 to 5, the
        // sixth call shows the advert and stores 0, and the seventh starts at 1 again.
        const LevelReport::GamesPlayed played = LevelReport::countGamesPlayed(stored);
        EXPECT_EQ(played.showInterstitial, screen % 6 == 0) << screen;
        EXPECT_EQ(played.stored, screen % 6 == 0 ? 0 : screen % 6) << screen;
        stored = played.stored;
    }
}

TEST(LevelReportTest, GradeLevelCountsClearedLevelsAndGoesBackToNoneAtGameOver) {
    EXPECT_EQ(LevelReport::nextGradeLevel(4, false, true), 5);
    EXPECT_EQ(LevelReport::nextGradeLevel(4, false, false), 4);
    // Game over wins over the last flag: without it the result would be 5.
    EXPECT_EQ(LevelReport::nextGradeLevel(4, true, true), 0);
}

TEST(LevelReportTest, TheBannerNamesTheLevelTheLossOrTheVersusEnd) {
    EXPECT_EQ(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 10, false), "Level 10 Completed");
    EXPECT_EQ(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 3, true), "You are Quillory!");
    // The spaces pad the text to 17 characters, the same length as the text for a loss.
    EXPECT_EQ(LevelReport::bannerText(GameData::VERSUS_MODE, 1, true), "    Game Over    ");
    // "Level 100 Completed" has 19 characters and all of them move. For a length of 20 the count
    // drops to 17.
    EXPECT_EQ(
        LevelReport::movingLetterCount(LevelReport::bannerText(GameData::FREE_PLAY_MODE, 100, false).size()),
        19u);
    EXPECT_EQ(LevelReport::movingLetterCount(20), 17u);
}

TEST(LevelReportTest, MissedWordsAreTheBanksWordsNotFoundInTheBanksOrder) {
    GameData record;
    record.setWordList({"PLANET", "ANT", "NET", "PLAN"});
    // Found in another order than the bank's, so the result shows which list sets the order.
    record.setUsedWordList({"NET", "PLANET"});
    EXPECT_EQ(LevelReport::missedWords(record), (std::vector<std::string>{"ANT", "PLAN"}));
}

TEST(LevelReportTest, TheReportsHeadlineAndScoresFollowTheModeAndTheTournamentsEnd) {
    using R = GameData::GameResults;
    struct Case {
        const char* what;
        GameData::GameMode mode;
        R results;
        LevelReport::Scores expected;
    };
    // In versus mode the second score is the opponent's, 640, and not the record's own total of
    // 900; after a lost connection it becomes "-". Only a tournament that is over asks for the
    // tally at once.
    const Case cases[] = {
        {"free play", GameData::FREE_PLAY_MODE, R{}, {"LEVEL 5", "", "", "120", "900", 5, false, false}},
        {"graduation keeps the layout's headline",
         GameData::GRADUATION_MODE,
         R{},
         {"", "", "", "120", "900", 5, false, false}},
        {"versus, tournament over",
         GameData::VERSUS_MODE,
         R{R::TOURNAMENT_OVER, 640},
         {"Game Over", "Your Score", "Opponent Score", "120", "640", 0, false, true}},
        {"versus, still waiting for the end",
         GameData::VERSUS_MODE,
         R{0, 640},
         {"Game Over", "Your Score", "Opponent Score", "120", "640", 0, false, false}},
        {"versus, connection lost",
         GameData::VERSUS_MODE,
         R{R::CONNECTION_LOST, 640},
         {"Game Over", "Your Score", "Opponent Score", "120", "-", 0, true, false}},
    };
    for (const Case& c : cases) {
        GameData record = recordWith(c.mode, 1);
        // Levels are stored from 0 and shown from 1, so 4 appears as LEVEL 5. Versus games expect
        // 0 because they show no level.
        record.setLevel(4);
        record.setRoundScore("120");
        record.setTotalScore("900");
        const LevelReport::Scores got = LevelReport::scoresFor(record, c.results);
        EXPECT_EQ(got.message, c.expected.message) << c.what;
        EXPECT_EQ(got.roundCaption, c.expected.roundCaption) << c.what;
        EXPECT_EQ(got.totalCaption, c.expected.totalCaption) << c.what;
        EXPECT_EQ(got.roundScore, c.expected.roundScore) << c.what;
        EXPECT_EQ(got.totalScore, c.expected.totalScore) << c.what;
        EXPECT_EQ(got.levelShown, c.expected.levelShown) << c.what;
        EXPECT_EQ(got.connectionLost, c.expected.connectionLost) << c.what;
        EXPECT_EQ(got.tallyNow, c.expected.tallyNow) << c.what;
    }
}

TEST(LevelReportTest, OnlyAFreePlayGameOverShowsThePersonalBest) {
    // The second argument says whether the game is over, and it agrees with the strikes in the
    // record.
    EXPECT_TRUE(LevelReport::showsPersonalBest(recordWith(GameData::FREE_PLAY_MODE, 3), true));
    EXPECT_FALSE(LevelReport::showsPersonalBest(recordWith(GameData::FREE_PLAY_MODE, 2), false));
    EXPECT_FALSE(LevelReport::showsPersonalBest(recordWith(GameData::GRADUATION_MODE, 3), true));
    EXPECT_FALSE(LevelReport::showsPersonalBest(recordWith(GameData::VERSUS_MODE, 0), true));
}

TEST(LevelReportTest, EachColumnShowsItsFirstEighteenWordsInOrder) {
    std::vector<std::string> bank;
    std::vector<std::string> found;
    // The bank gets 25 words and the first 20 are also found, which is more than the 18 a column
    // can show.
    for (int i = 0; i < 25; ++i) {
        std::string word = "W";
        word += std::to_string(i);
        bank.push_back(word);
        if (i < 20)
            found.push_back(bank.back());
    }
    GameData record;
    record.setWordList(bank);
    record.setUsedWordList(found);
    const std::vector<std::string> shown = LevelReport::foundWords(record);
    EXPECT_EQ(shown, std::vector<std::string>(found.begin(), found.begin() + LevelReport::SHOWN_WORDS));
    // The missed words are worked out from the full found list. W18 and W19 are cut from the found
    // column but must not turn up as missed, which leaves W20 to W24.
    EXPECT_EQ(LevelReport::missedWords(record), std::vector<std::string>(bank.begin() + 20, bank.end()));

    record.setUsedWordList({"W3"});
    // With only W3 found, the expected column is W0 to W18 without W3, again 18 words. So found
    // words are taken out before the list is cut; cutting first would leave 17.
    std::vector<std::string> missed(bank.begin(), bank.begin() + 19);
    missed.erase(missed.begin() + 3);
    EXPECT_EQ(LevelReport::missedWords(record), missed);
}

TEST(LevelReportTest, AVersusOutcomeIsCountedOnceAndNeverAfterTheConnectionWasLost) {
    LevelReport report;
    EXPECT_EQ(report.countTally(800, 100), LevelReport::Tally::WIN);
    EXPECT_TRUE(report.isTallied());
    // These scores would be a loss, but the win is already counted, so a result that arrives twice
    // changes nothing.
    EXPECT_EQ(report.countTally(100, 800), std::nullopt);

    report.reset();
    EXPECT_FALSE(report.isTallied());
    // A lost connection blocks the count without marking it as done, so a false isTallied does not
    // mean that a count is still to come.
    report.loseConnection();
    EXPECT_EQ(report.countTally(800, 100), std::nullopt);
    EXPECT_FALSE(report.isTallied());
}

TEST(LevelReportTest, TheTallyComparesTheScores) {
    // The first score is the player's own and the second the opponent's. Equal scores have a key
    // of their own.
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(800, 100)), "wins");
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(100, 800)), "loses");
    EXPECT_STREQ(LevelReport::tallyKey(LevelReport::tally(250, 250)), "ties");
}

} // namespace
