// What the play screen tells the games service: achievements for word points and score bands,
// the two leaderboards at the end of a level or game, and nothing of it while signed out.

#include "PlayScreenFixture.h"
#include "support/RecordingBridge.h"

#include <algorithm>

using playtest::PlayScreenTest;

namespace {

class GamesServiceCallsTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        NativeBridge::setInstance(std::make_unique<testsupport::RecordingBridge>(mCalls, mSignedIn));
    }
    void TearDown() override {
        NativeBridge::setInstance(nullptr);
        PlayScreenTest::TearDown();
    }
    // The calls of that method (with their arguments) since the last look.
    std::vector<std::string> take(const std::string& method) {
        std::vector<std::string> found;
        for (const std::string& call : mCalls) {
            if (call.rfind(method + " ", 0) == 0)
                found.push_back(call.substr(method.size() + 1));
        }
        mCalls.clear();
        return found;
    }

    std::vector<std::string> mCalls;
    bool mSignedIn = true;
};

struct WordUnlocks {
    const char* word;
    std::vector<std::string> achievements; // in the order they are unlocked
};

// Signed in, or not: signed out the service hears of none of it.
class WordAchievementsTest : public GamesServiceCallsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WordAchievementsTest, WordsUnlockTheirPointsAndTheBandTheTotalFallsIn) {
    // The bank's words in an order that walks the total through the bands: 200, 700, 1700, ...,
    // 1925, then the 5000 of the cleared bank (6925).
    const std::vector<WordUnlocks> rows = {
        {"SLANT", {"achievement_five_letter_word"}},
        {"PLANET", {"achievement_six_letter_word"}},
        {"PLANETS", {"achievement_seven_letter_word", "achievement_score_1000"}},
        {"ANT", {"achievement_score_1000"}},
        {"NET", {"achievement_score_1000"}},
        {"PEN", {"achievement_score_1000"}},
        {"PLAN", {"achievement_score_1000"}},
        {"PANT", {"achievement_score_1000", "achievement_bank_cleared", "achievement_score_5000"}},
    };
    mSignedIn = GetParam();
    start();
    mCalls.clear();
    for (const WordUnlocks& row : rows) {
        spellAndConfirm(row.word);
        EXPECT_EQ(take("unlockAchievement"), mSignedIn ? row.achievements : std::vector<std::string>{})
            << row.word;
    }
    stepSeconds(2.2f);
    ASSERT_EQ(nextScreenClass(), "LevelClearedScene");
    const std::vector<std::string> boards = {"leaderboard_total_score 6925", "leaderboard_level 1"};
    EXPECT_EQ(take("submitScore"), mSignedIn ? boards : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SignIn, WordAchievementsTest, ::testing::Bool());

TEST_F(GamesServiceCallsTest, GameOverSubmitsTheTotalAndTheLevelReached) {
    start();
    spellAndConfirm("ANT");
    for (int i = 0; i < 3; ++i) {
        spellAndConfirm("PL");
        stepSeconds(2.1f);
    }
    stepSeconds(0.3f);
    ASSERT_EQ(nextScreenClass(), "LevelClearedScene");
    EXPECT_EQ(take("submitScore"),
              (std::vector<std::string>{"leaderboard_total_score 25", "leaderboard_level 1"}));
}

} // namespace
