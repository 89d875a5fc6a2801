// Bonus words on the play screen: accepted without a strike, scored, marked on the used-words
// board, outside the words to go, saved and resumed with the level.

#include "PlayScreenFixture.h"

namespace {

using playtest::PlayScreenTest;

class BonusWordsScreenTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        FixtureBank bank = playtest::planetsBank();
        bank.bonusWords = {"LANE", "PELT"};
        writeBanks({bank});
    }
    // The label's text colour as "r,g,b".
    std::string ink(const std::string& name) const {
        engine::Label* l = label(name);
        if (!l)
            return "<no label " + name + ">";
        const engine::Color4B& c = l->getTextColor();
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
};

TEST_F(BonusWordsScreenTest, ABonusWordScoresIsMarkedAndLeavesTheWordsToGo) {
    start();
    spellAndConfirm("ANT");
    spellAndConfirm("PELT");
    EXPECT_FALSE(visible("strike1"));
    EXPECT_FALSE(visible("bigX"));
    EXPECT_EQ(text("p1Score"), "100"); // 25 + 75
    EXPECT_EQ(text("word2"), "PELT");
    EXPECT_TRUE(visible("word2"));
    EXPECT_NE(ink("word2"), ink("word1")) << "marked apart from the bank's words";
    EXPECT_EQ(text("helpMessage"), "7 WORDS TO GO!");
    EXPECT_EQ(screen()->getUsedWords(), std::vector<std::string>{"ANT"});

    // Confirmed again it is a used word.
    spellAndConfirm("PELT");
    EXPECT_TRUE(visible("bigXUsed"));
    EXPECT_TRUE(visible("strike1"));
}

TEST_F(BonusWordsScreenTest, ASavedLevelComesBackWithItsBonusWords) {
    start();
    spellAndConfirm("PELT");
    spellAndConfirm("PLAN");
    stepSeconds(2.1f);
    tapNode(node("pauseButton"));
    screen()->onBackSelected(nullptr); // saves and leaves
    const auto used = usedWordsRow().at(0);
    EXPECT_EQ(used.at(0), "PLAN");
    EXPECT_EQ(used.at(1), "PELT");
    EXPECT_EQ(used.at(2), "-1");

    relaunch();
    ASSERT_TRUE(visible("resumeButton"));
    tapNode(node("resumeButton"));
    EXPECT_EQ(screen()->getUsedWords(), std::vector<std::string>{"PLAN"});
    EXPECT_EQ(text("word2"), "PELT");
    EXPECT_NE(ink("word2"), ink("word1"));
    EXPECT_EQ(text("helpMessage"), "7 WORDS TO GO!");
    EXPECT_EQ(text("p1Score"), "150");
    spellAndConfirm("PELT");
    EXPECT_TRUE(visible("bigXUsed")) << "still a used word after the resume";
}

} // namespace
