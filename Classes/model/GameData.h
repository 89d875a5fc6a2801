#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The record of the game in progress, carried between screens. One global instance lives for the
// whole run; the resume store and the settings store copy members out and back.
class GameData {
public:
    enum GameMode { GRADUATION_MODE = 0, FREE_PLAY_MODE = 1, VERSUS_MODE = 2 };

    // What happened during a graduation level; read by the grade calculator.
    enum Achievements {
        HINT_OR_TUTOR_USED = 0,
        LETTER_TAKEN_BACK = 1,
        WORD_DISPLAY_TOUCHED = 2,
        WORD_STORED = 3,
        NEVER_ADDED = 4,
        FOUR_LETTER_WORD = 5,
        SECOND_FOUR_LETTER_WORD = 6,
        THIRD_FOUR_LETTER_WORD = 7,
        WORD_CONFIRMED_FEW = 8,
        WORD_CONFIRMED_MANY = 9,
    };

    struct HintDialogData {
        // Tips of the hint dialog; LAST_TIP is also shown when nothing earlier is left.
        enum Hints { TIP_0 = 0, TIP_1, TIP_2, TIP_3, TIP_4, TIP_5, TIP_6, LAST_TIP = 7 };
        static constexpr int NUM_HINTS = 8;
    };

    // What the play screen hands to the level-cleared screen.
    struct GameResults {
        // result: 0, or TOURNAMENT_OVER when a versus game is handed over after its tournament ended,
        // or CONNECTION_LOST when the link to the tournament was lost first (the outcome is unknown).
        static constexpr int32_t TOURNAMENT_OVER = 1;
        static constexpr int32_t CONNECTION_LOST = 2;
        int32_t result = 0;
        int32_t player2Score = 0;
    };

    static constexpr int NUM_GRADE_LEVELS = 13;

    GameData();

    void setMode(GameMode mode) { mMode = mode; }
    GameMode getMode() const { return mMode; }
    void setLevel(int level) { mLevel = level; }
    int getLevel() const { return mLevel; }
    void setLastLevel(int level) { mLastLevel = level; }
    int getLastLevel() const { return mLastLevel; }
    void setHints(int hints) { mHints = hints; }
    int getHints() const { return mHints; }
    void setHintsUsed(int hintsUsed) { mHintsUsed = hintsUsed; }
    int getHintsUsed() const { return mHintsUsed; }
    void setNumStrikes(int strikes) { mStrikes = strikes; }
    int getNumStrikes() const { return mStrikes; }
    void setInProgress(int inProgress) { mInProgress = inProgress; }
    int isInProgress() const { return mInProgress; }
    void setRandomSeed(uint32_t seed) { mRandomSeed = seed; }
    uint32_t getRandomSeed() const { return mRandomSeed; }
    void setTimesUsed(int timesUsed) { mTimesUsed = timesUsed; }
    int getTimesUsed() const { return mTimesUsed; }
    int getBonus() const { return mBonus; }

    void setLetterBank(const std::string& letters) { mLetterBank = letters; }
    const std::string& getLetterBank() const { return mLetterBank; }
    void setShuffledLetterBank(const std::string& letters) { mShuffledLetterBank = letters; }
    const std::string& getShuffledLetterBank() const { return mShuffledLetterBank; }
    void setRequiredWord(const std::string& word) { mRequiredWord = word; }
    const std::string& getRequiredWord() const { return mRequiredWord; }
    void setPlayer2Score(const std::string& score) { mPlayer2Score = score; }
    const std::string& getPlayer2Score() const { return mPlayer2Score; }

    void setWordList(const std::vector<std::string>& words) { mWordList = words; }
    void getWordList(std::vector<std::string>& out) const { out = mWordList; }
    void setUsedWordList(const std::vector<std::string>& words) { mUsedWordList = words; }
    void getUsedWordList(std::vector<std::string>& out) const { out = mUsedWordList; }
    int getNumWordsInBank() const { return static_cast<int>(mWordList.size()); }
    int getNumUsedWords() const { return static_cast<int>(mUsedWordList.size()); }
    // The bonus words found in the level (not among its words, never missed).
    void setBonusWordList(const std::vector<std::string>& words) { mBonusWordList = words; }
    int getNumBonusWords() const { return static_cast<int>(mBonusWordList.size()); }

    // Text forms are kept as given; the integer form is parsed from them (C atoi rules).
    void setTimeRemaining(const std::string& seconds);
    void setTimeRemaining(int seconds) { mTimeRemaining = seconds; }
    void setRoundScore(const std::string& score);
    void setTotalScore(const std::string& score);
    const std::string& getTimeRemainingStr() const { return mTimeRemainingStr; }
    const std::string& getRoundScore() const { return mRoundScoreStr; }
    const std::string& getTotalScore() const { return mTotalScoreStr; }
    int getTimeRemainingInt() const { return mTimeRemaining; }
    int getRoundScoreInt() const { return mRoundScore; }
    int getTotalScoreInt() const { return mTotalScore; }

    void configureForNewGame();
    void nextLevel();

    void addAchievement(Achievements achievement);
    bool matchAchievement(Achievements achievement) const;
    int count4LetterWords() const;
    void clearAchievements();
    Achievements getAchievementForLevel(int level) const;

    void markHintAsShown(HintDialogData::Hints tip);
    bool isHintShown(HintDialogData::Hints tip) const;
    void setHintShown(HintDialogData::Hints tip, bool shown);
    HintDialogData::Hints getHintToShow() const;
    // The player's "prevent future hints" choice, kept beside the tip flags.
    void setTipsDisabled(bool disabled) { mTipsDisabled = disabled; }
    bool areTipsDisabled() const { return mTipsDisabled; }

private:
    std::array<Achievements, NUM_GRADE_LEVELS> mLevelAchievements{};
    std::vector<std::string> mUsedWordList;
    std::vector<std::string> mBonusWordList;
    std::vector<std::string> mWordList;
    std::vector<Achievements> mAchievements;
    std::string mTimeRemainingStr = "0";
    std::string mRoundScoreStr = "0";
    std::string mTotalScoreStr = "0";
    std::string mRequiredWord = "BLANK";
    std::string mLetterBank = "BLANK";
    std::string mShuffledLetterBank = "BLANK";
    std::string mPlayer2Score = "0";
    int mTotalScore = 0;
    int mRoundScore = 0;
    int mTimeRemaining = 0;
    int mStrikes = 0;
    int mBonus = 0;
    int mHints = 0;
    int mLevel = 0;
    int mHintsUsed = 0;
    int mInProgress = 0;
    int mLastLevel = 0;
    uint32_t mRandomSeed = 0;
    int mTimesUsed = 0;
    std::array<uint8_t, HintDialogData::NUM_HINTS> mHintFlags{};
    GameMode mMode = FREE_PLAY_MODE;
    bool mTipsDisabled = false;
};

// The one game record of the process.
extern GameData mSharedGameData;
