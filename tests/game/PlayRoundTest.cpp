// The rules of a level on their own: no screen, no layout, no engine.

#include "model/PlayRound.h"

#include <gtest/gtest.h>

namespace {

// A free-play game in progress with a six-word bank whose required word is PLANET. Tests look at
// both sides: what the round returns, and what it wrote to the record.
class PlayRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRecord.setMode(GameData::FREE_PLAY_MODE);
        mRecord.configureForNewGame();
        // Set so that the third strike can be seen clearing it; the strike test depends on
        // starting from 1.
        mRecord.setInProgress(1);
        mRound.setBankWords({"PLANET", "ANT", "NET", "PLAN", "SLANT", "PLANETS"});
        mRound.setRequiredWord("PLANET");
    }
    GameData mRecord;
    // Declared after mRecord because it is built from it. The round writes scores, achievements
    // and the in-progress flag through to that record.
    PlayRound mRound{mRecord};
};

// Several flags can hold for one word, and the verdict picks by order. ANT is in the bank and
// used, giving ALREADY_USED; PL is both too short and not in the bank, giving TOO_SHORT; TAN is
// long enough but unknown, giving INVALID.
TEST_F(PlayRoundTest, AConfirmedWordIsJudgedUsedBeforeValidAndShortBeforeInvalid) {
    mRound.storeUsedWord("ANT");
    struct Case {
        const char* word;
        PlayRound::Verdict verdict;
    };
    for (const Case& c :
         {Case{"ANT", PlayRound::Verdict::ALREADY_USED}, Case{"NET", PlayRound::Verdict::ACCEPTED},
          Case{"PL", PlayRound::Verdict::TOO_SHORT}, Case{"", PlayRound::Verdict::TOO_SHORT},
          Case{"TAN", PlayRound::Verdict::INVALID}}) {
        const std::string word = c.word;
        const PlayRound::Flags flags = mRound.judge(word);
        EXPECT_EQ(PlayRound::verdictFor(flags, static_cast<int>(word.size())), c.verdict) << word;
    }
    EXPECT_TRUE(mRound.judge("PLANET").required);
    // The required word is matched whole: PLANETS contains PLANET but does not count as it.
    EXPECT_FALSE(mRound.judge("PLANETS").required);
}

// The base points are 25, 75, 200, 500 and 1000 for three to seven letters, times the multiplier:
// SLANT at 5 gives 200 * 5 = 1000. Apples go by length and ignore the multiplier; the required
// word adds 2 in free play only, and versus pays none.
TEST_F(PlayRoundTest, WordsScoreByLengthTimesTheirMultipliersAndPayApplesByMode) {
    struct Case {
        const char* word;
        int multiplier;
        GameData::GameMode mode;
        int points;
        int apples;
    };
    for (const Case& c :
         {Case{"ANT", 1, GameData::FREE_PLAY_MODE, 25, 0}, Case{"PLAN", 1, GameData::FREE_PLAY_MODE, 75, 2},
          Case{"SLANT", 5, GameData::FREE_PLAY_MODE, 1000, 3},
          Case{"PLANET", 1, GameData::FREE_PLAY_MODE, 500, 4 + 2}, // the required word
          Case{"PLANET", 1, GameData::GRADUATION_MODE, 500, 4},
          Case{"PLANET", 1, GameData::VERSUS_MODE, 500, 0},
          Case{"PLANETS", 3, GameData::FREE_PLAY_MODE, 3000, 5}}) {
        // A new record and round for each case, so the round score is that one word's points and
        // the total is exactly 100 more.
        GameData record;
        record.configureForNewGame();
        record.setTotalScore("100");
        PlayRound round(record);
        round.setBankWords({"PLANET", "ANT", "PLAN", "SLANT", "PLANETS"});
        round.setRequiredWord("PLANET");
        const PlayRound::Accepted accepted = round.acceptWord(
            c.word, c.multiplier, c.mode == GameData::FREE_PLAY_MODE, c.mode == GameData::VERSUS_MODE);
        EXPECT_EQ(accepted.points, c.points) << c.word << " mode " << c.mode;
        EXPECT_EQ(accepted.apples, c.apples) << c.word << " mode " << c.mode;
        EXPECT_EQ(record.getRoundScoreInt(), c.points);
        EXPECT_EQ(record.getTotalScoreInt(), 100 + c.points);
        EXPECT_EQ(accepted.required, std::string(c.word) == "PLANET");
        EXPECT_EQ(round.isRequiredWordFound(), accepted.required);
    }
}

TEST_F(PlayRoundTest, TheLastBankWordClearsTheBankAndTheBonusIsFiveThousand) {
    const std::vector<std::string> words = mRound.bankWords();
    for (size_t i = 0; i < words.size(); ++i) {
        // Read before the word is accepted, so it runs from 6 down to 1, while the accepted count
        // runs from 1 up to 6.
        EXPECT_EQ(mRound.wordsLeft(), static_cast<int>(words.size() - i));
        const PlayRound::Accepted accepted = mRound.acceptWord(words[i], 1, true, false);
        EXPECT_EQ(accepted.count, i + 1);
        EXPECT_EQ(accepted.bankCleared, i + 1 == words.size()) << words[i];
    }
    EXPECT_TRUE(mRound.wasRequiredWordFound());
    const int before = mRecord.getTotalScoreInt();
    // A word length of 0 stands for the cleared level: scoreWord() returns the bonus and also adds
    // it to the record's total.
    EXPECT_EQ(mRound.scoreWord(0, 1), PlayRound::LEVEL_CLEARED_BONUS);
    EXPECT_EQ(mRecord.getTotalScoreInt(), before + PlayRound::LEVEL_CLEARED_BONUS);
}

TEST_F(PlayRoundTest, FoundWordsEarnTheRecordsAchievements) {
    mRecord.setMode(GameData::GRADUATION_MODE); // the record keeps them for the report card's grade
    mRound.acceptWord("PLAN", 1, true, false);
    EXPECT_TRUE(mRecord.matchAchievement(GameData::FOUR_LETTER_WORD));
    EXPECT_FALSE(mRecord.matchAchievement(GameData::WORD_STORED));
    mRound.acceptWord("PLANET", 1, true, false);
    EXPECT_TRUE(mRecord.matchAchievement(GameData::WORD_STORED)) << "the required word was found";
    // Two words are confirmed at this point, which is not yet many; the third one, ANT, crosses
    // the limit.
    EXPECT_FALSE(mRecord.matchAchievement(GameData::WORD_CONFIRMED_MANY));
    mRound.acceptWord("ANT", 1, true, false);
    EXPECT_TRUE(mRecord.matchAchievement(GameData::WORD_CONFIRMED_MANY)) << "more than two words";
    EXPECT_FALSE(mRecord.matchAchievement(GameData::WORD_CONFIRMED_FEW));
}

// The first argument is a word's base points, the second a score. 25 and 999 earn nothing; 200
// marks a five-letter word and 2500 reaches the 2000 band; 30000 gives the 25000 band alone,
// without the lower ones it has passed.
TEST_F(PlayRoundTest, ScoreAchievementsGoByBasePointsAndTheHighestBandReached) {
    using A = GamesCatalog::Achievement;
    EXPECT_EQ(PlayRound::scoreAchievements(25, 999), std::vector<A>{});
    EXPECT_EQ(PlayRound::scoreAchievements(200, 2500),
              (std::vector<A>{GamesCatalog::FIVE_LETTER_WORD, GamesCatalog::SCORE_2000}));
    EXPECT_EQ(PlayRound::scoreAchievements(5000, 30000),
              (std::vector<A>{GamesCatalog::BANK_CLEARED, GamesCatalog::SCORE_25000}));
}

TEST_F(PlayRoundTest, TheThirdStrikeEndsASoloGameInTheRecordAtOnce) {
    // The first flag says a hall pass is in effect, the second that the game is versus. Only the
    // first and third of the solo strikes up to here count, so a fourth call is needed to reach
    // three.
    mRound.addStrike(false, false);
    mRound.addStrike(true, false); // a hall pass forgives it
    EXPECT_EQ(mRound.strikes(), 1);
    mRound.addStrike(false, false);
    EXPECT_FALSE(mRound.isThirdStrike());
    EXPECT_EQ(mRecord.isInProgress(), 1);
    mRound.addStrike(false, false);
    EXPECT_TRUE(mRound.isThirdStrike());
    EXPECT_EQ(mRecord.isInProgress(), 0) << "a stop under the third X must not resume a lost game";

    // Versus games are never resumed; the record is left to the tournament's end.
    GameData versusRecord;
    versusRecord.setInProgress(1);
    PlayRound versus(versusRecord);
    for (int i = 0; i < 3; ++i)
        versus.addStrike(false, true);
    EXPECT_TRUE(versus.isThirdStrike());
    EXPECT_EQ(versusRecord.isInProgress(), 1);
}

TEST_F(PlayRoundTest, TakingAStrikeBackStopsAtNone) {
    mRound.addStrike(false, false);
    mRound.removeStrike();
    mRound.removeStrike();
    EXPECT_EQ(mRound.strikes(), 0);
}

TEST_F(PlayRoundTest, TheClockSaysWhenTheTimeHasRunOut) {
    // With a limit of 3 the clock goes 2, 1, 0, and tick() returns true on the step that reaches
    // 0.
    mRound.setTimeLimit(3);
    mRound.restartClock();
    EXPECT_FALSE(mRound.tick());
    EXPECT_FALSE(mRound.tick());
    EXPECT_TRUE(mRound.tick());
    EXPECT_TRUE(mRound.isTimeUp());
    EXPECT_EQ(mRound.timeRemaining(), 0);
}

} // namespace

namespace {

// PLANETS with its bonus words: scored, never required nor missed.
class BonusWordTest : public PlayRoundTest {
protected:
    void SetUp() override {
        // The base fixture has to run first: it fills the bank that the bonus words are kept apart
        // from.
        PlayRoundTest::SetUp();
        mRound.setBonusWords({"LANE", "PELT", "PLANT", "PLATENS"});
    }
};

} // namespace

TEST_F(BonusWordTest, ABonusWordScoresByLengthButLeavesTheBankAlone) {
    const PlayRound::Flags flags = mRound.judge("PLATENS");
    EXPECT_TRUE(flags.valid);
    EXPECT_TRUE(flags.bonus);
    EXPECT_FALSE(flags.required);
    EXPECT_EQ(PlayRound::verdictFor(flags, 7), PlayRound::Verdict::ACCEPTED);
    EXPECT_FALSE(mRound.judge("PLANET").bonus);

    const int wordsLeft = mRound.wordsLeft();
    // Seven letters are worth 1000, doubled by the multiplier to 2000. Bonus words score like bank
    // words but pay no apples.
    const PlayRound::Accepted accepted = mRound.acceptWord("PLATENS", 2, true, false);
    EXPECT_TRUE(accepted.bonus);
    EXPECT_EQ(accepted.points, 2000);
    EXPECT_EQ(mRecord.getTotalScoreInt(), 2000);
    EXPECT_EQ(accepted.apples, 0);
    EXPECT_FALSE(accepted.required);
    EXPECT_EQ(accepted.count, 1u) << "its slot on the board";
    EXPECT_EQ(mRound.wordsLeft(), wordsLeft);
    EXPECT_TRUE(mRound.usedWords().empty()) << "the report's found and missed lists are the bank's";
    EXPECT_EQ(mRound.foundBonusWords(), std::vector<std::string>{"PLATENS"});
    // Used now: a second confirm is a strike like any used word.
    EXPECT_EQ(PlayRound::verdictFor(mRound.judge("PLATENS"), 7), PlayRound::Verdict::ALREADY_USED);
    // A word in neither list stays refused.
    EXPECT_EQ(PlayRound::verdictFor(mRound.judge("SLAT"), 4), PlayRound::Verdict::INVALID);
}

// Slips LANE in just before SLANT, so the board must show both kinds in the order they were found.
// The count returned for a word includes bonus words, while wordsLeft() goes by the bank alone.
TEST_F(BonusWordTest, OnlyTheBanksWordsClearTheBankAndTheBoardShowsBoth) {
    std::vector<std::string> expectedBoard;
    for (const std::string& word : mRound.bankWords()) {
        if (word == "SLANT") {
            EXPECT_FALSE(mRound.acceptWord("LANE", 1, true, false).bankCleared);
            expectedBoard.push_back("LANE");
        }
        const PlayRound::Accepted accepted = mRound.acceptWord(word, 1, true, false);
        expectedBoard.push_back(word);
        EXPECT_EQ(accepted.count, expectedBoard.size());
        EXPECT_EQ(accepted.bankCleared, word == mRound.bankWords().back()) << word;
    }
    EXPECT_EQ(mRound.foundWords(), expectedBoard);
    // A bonus word after the last bank word does not clear the bank a second time.
    EXPECT_TRUE(mRound.acceptWord("PELT", 1, true, false).bankCleared);
    EXPECT_EQ(mRound.wordsLeft(), 0);
}

TEST_F(BonusWordTest, VersusScoresBonusWordsWithoutApples) {
    mRecord.setMode(GameData::VERSUS_MODE);
    mRound.acceptWord("ANT", 1, false, true);
    // Five letters add 200 to the 25 points of ANT.
    const PlayRound::Accepted accepted = mRound.acceptWord("PLANT", 1, false, true);
    EXPECT_EQ(accepted.apples, 0);
    // The score the opponent is sent is the record's total.
    EXPECT_EQ(mRecord.getTotalScoreInt(), 25 + 200);
}

// Found in the order PELT, ANT, PLANT, the words are saved as ANT, PELT, PLANT: bank words first,
// then bonus words, each group in the order found.
TEST_F(BonusWordTest, ASavedLevelKeepsBankWordsFirstAndResumesEachAsWhatItIs) {
    mRound.acceptWord("PELT", 1, true, false);
    mRound.acceptWord("ANT", 1, true, false);
    mRound.acceptWord("PLANT", 1, true, false);
    const std::vector<std::string> saved = mRound.wordsToSave();
    EXPECT_EQ(saved, (std::vector<std::string>{"ANT", "PELT", "PLANT"}));

    GameData record;
    PlayRound resumed(record);
    // Both lists are set before the saved words are put back, because storeUsedWord() gets only
    // the text and sorts a word into used or bonus by the list that holds it.
    resumed.setBankWords(mRound.bankWords());
    resumed.setBonusWords(mRound.bonusWords());
    for (const std::string& word : saved)
        resumed.storeUsedWord(word);
    EXPECT_EQ(resumed.usedWords(), std::vector<std::string>{"ANT"});
    EXPECT_EQ(resumed.foundBonusWords(), (std::vector<std::string>{"PELT", "PLANT"}));
    EXPECT_EQ(resumed.wordsLeft(), mRound.wordsLeft());
    EXPECT_TRUE(resumed.isUsedWord("PELT"));
}
