/*
 * Pins down the rules of the record that holds a game's state: its starting values, what each mode
 * keeps, what a new level or a new game resets, and the order of the tips. Each test builds its
 * own record, changes it through the setters and reads it back through the getters. Several rules
 * depend on the mode, so a test sets the mode before the call it wants to check.
 */
#include "model/GameData.h"

#include <gtest/gtest.h>

TEST(GameData, FreshRecordStartsInSoloWithNoBank) {
    GameData record;
    EXPECT_EQ(record.getMode(), GameData::FREE_PLAY_MODE);
    EXPECT_EQ(record.getLevel(), 0);
    EXPECT_EQ(record.isInProgress(), 0);
    EXPECT_EQ(record.getLetterBank(), "BLANK");
    EXPECT_EQ(record.getRequiredWord(), "BLANK");
    EXPECT_EQ(record.getTotalScore(), "0");
    EXPECT_EQ(record.getHintToShow(), GameData::HintDialogData::TIP_0);
    EXPECT_EQ(record.getAchievementForLevel(12), GameData::HINT_OR_TUTOR_USED);
}

TEST(GameData, AchievementsAreKeptOnlyInGraduationAndFourLetterWordsRepeat) {
    GameData record;
    record.addAchievement(GameData::WORD_STORED);
    // A new record is in free play, where an added achievement is dropped without an error.
    EXPECT_FALSE(record.matchAchievement(GameData::WORD_STORED));

    record.setMode(GameData::GRADUATION_MODE);
    // Three equal entries must all be kept, because this achievement is counted and not just
    // looked up.
    for (int i = 0; i < 3; ++i) {
        record.addAchievement(GameData::FOUR_LETTER_WORD);
    }
    record.addAchievement(GameData::HINT_OR_TUTOR_USED);
    record.addAchievement(GameData::HINT_OR_TUTOR_USED);
    EXPECT_EQ(record.count4LetterWords(), 3);
    EXPECT_TRUE(record.matchAchievement(GameData::HINT_OR_TUTOR_USED));

    record.setMode(GameData::VERSUS_MODE);
    record.clearAchievements(); // outside graduation the list stays
    EXPECT_EQ(record.count4LetterWords(), 3);
    record.setMode(GameData::GRADUATION_MODE);
    record.clearAchievements();
    EXPECT_FALSE(record.matchAchievement(GameData::HINT_OR_TUTOR_USED));
}

TEST(GameData, TextAndNumberFormsOfScoresAndTime) {
    GameData record;
    // The time's text and number are stored apart: setting 45 leaves the text at "90", so a caller
    // that needs both must set both.
    record.setTimeRemaining(std::string("90"));
    record.setTimeRemaining(45);
    EXPECT_EQ(record.getTimeRemainingStr(), "90");
    EXPECT_EQ(record.getTimeRemainingInt(), 45);
    record.setRoundScore("1200");
    EXPECT_EQ(record.getRoundScoreInt(), 1200);
    // The number form of a score comes from its text, and text without a number reads as 0.
    record.setTotalScore("abc");
    EXPECT_EQ(record.getTotalScoreInt(), 0);
}

TEST(GameData, NewGameAndNextLevel) {
    GameData record;
    record.setLevel(7);
    record.setNumStrikes(2);
    record.setTotalScore("5000");
    record.setRoundScore("300");
    record.setHintsUsed(2);
    record.setLetterBank("ABCDEFG");
    // Clears what belongs to one round and marks the game as in progress. The level stays at 7, so
    // raising it is a separate step.
    record.nextLevel();
    EXPECT_EQ(record.getRoundScoreInt(), 0);
    EXPECT_EQ(record.getHintsUsed(), 0);
    EXPECT_EQ(record.getLetterBank(), "BLANK");
    EXPECT_EQ(record.isInProgress(), 1);
    EXPECT_EQ(record.getLevel(), 7);

    record.configureForNewGame();
    EXPECT_EQ(record.getHints(), 3);
    EXPECT_EQ(record.getLevel(), 0);
    EXPECT_EQ(record.getNumStrikes(), 0);
    EXPECT_EQ(record.getTotalScore(), "0");
    EXPECT_EQ(record.getTotalScoreInt(), 0);
}

TEST(GameData, TipsAreHandedOutInOrderAndTheLastOneSticks) {
    using Hints = GameData::HintDialogData;
    GameData record;
    record.markHintAsShown(Hints::TIP_0);
    record.markHintAsShown(Hints::TIP_1);
    record.markHintAsShown(Hints::TIP_2);
    EXPECT_EQ(record.getHintToShow(), Hints::TIP_3);
    for (int tip = 3; tip < 7; ++tip) {
        // The cast relies on the tips after TIP_2 having the values 3 to 6 in order.
        record.markHintAsShown(static_cast<Hints::Hints>(tip));
    }
    EXPECT_EQ(record.getHintToShow(), Hints::LAST_TIP);

    GameData other;
    // Marking the last tip first skips the earlier ones for good.
    other.markHintAsShown(Hints::LAST_TIP);
    EXPECT_EQ(other.getHintToShow(), Hints::LAST_TIP);
}

TEST(GameData, WordListsAreCopied) {
    GameData record;
    record.setWordList({"CAT", "ACT", "TAC"});
    record.setUsedWordList({"CAT"});
    // The old entry proves that getWordList replaces the contents and does not append.
    std::vector<std::string> words{"stale"};
    record.getWordList(words);
    EXPECT_EQ(words, (std::vector<std::string>{"CAT", "ACT", "TAC"}));
    EXPECT_EQ(record.getNumWordsInBank(), 3);
    EXPECT_EQ(record.getNumUsedWords(), 1);
}
